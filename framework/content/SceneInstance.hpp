#pragma once

#include <memory>
#include <string>

namespace sqg {

class AsyncOperation;
class Scene;

// A scene loaded from content. Empty (no scene) when the download or the
// load failed.
struct SceneInstance {
  std::string key;
  std::string sceneName;
  Scene* scene = nullptr;
  std::shared_ptr<AsyncOperation> operation;

  bool IsValid() const { return scene != nullptr; }
};

}  // namespace sqg
