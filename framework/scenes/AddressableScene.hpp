#pragma once

#include <string>

#include "framework/content/SceneInstance.hpp"
#include "framework/scenes/CustomScene.hpp"

namespace sqg {

class AddressableDownloader;

// A scene delivered as content: downloaded if needed, then loaded by key.
// When the download or load fails the scene still reports completion, with
// no scene instance (IsEmpty), and Activate/Release do nothing.
class AddressableScene final : public CustomScene {
 public:
  AddressableScene(std::string name, std::string sceneUri, AddressableDownloader& downloader,
                   Component& runner);

  const std::string& SceneUri() const { return m_sceneUri; }
  const SceneInstance& Instance() const { return m_sceneInstance; }
  bool IsEmpty() const { return !m_sceneInstance.IsValid(); }

  void Load() override;
  void Activate() override;
  void Release() override;

 private:
  std::string m_sceneUri;
  AddressableDownloader* m_downloader;
  SceneInstance m_sceneInstance;
};

}  // namespace sqg
