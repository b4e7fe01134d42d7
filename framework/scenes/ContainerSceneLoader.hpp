#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneManager.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class AddressableDownloader;
class AsyncProcessor;
class CustomScene;
namespace di {
class ProjectContext;
}

// How the next scene's container relates to the loader's own scene.
enum class LoadSceneRelationship { None, Child, Sibling };

// A light loader for scenes that carry a popup: loads a scene additively
// with extra bindings for its container and hands the loaded scene to the
// caller, who releases it when the popup closes.
class ContainerSceneLoader {
 public:
  using Bindings = std::function<void(di::DiContainer&)>;

  // Without the project kernel (not bound in every set-up) the extra bindings
  // cannot reach the next scene; they are then dropped with a log line.
  void Construct(di::ProjectContext* projectKernel, AsyncProcessor& asyncProcessor,
                 AddressableDownloader& downloader);
  using Injections = di::Inject<&ContainerSceneLoader::Construct>;
  // The container of the scene this loader was made in (none at project level).
  void SetSceneContainer(di::DiContainer* container) { m_sceneContainer = container; }

  // onSceneLoaded runs with the loaded scene, then the scene is activated.
  void LoadSceneAsync(const std::string& sceneName,
                      std::function<void(std::shared_ptr<CustomScene>)> onSceneLoaded,
                      LoadSceneMode loadMode = LoadSceneMode::Additive, Bindings extraBindings = {},
                      LoadSceneRelationship containerMode = LoadSceneRelationship::None,
                      Bindings extraBindingsLate = {});

  // Throws std::logic_error for single mode with a parent relationship, and
  // "Cannot use LoadSceneRelationship.Sibling when loading scenes from ProjectContext".
  void PrepareForLoadScene(LoadSceneMode loadMode, Bindings extraBindings,
                           LoadSceneRelationship containerMode, Bindings extraBindingsLate);

 private:
  di::ProjectContext* m_projectKernel = nullptr;
  di::DiContainer* m_sceneContainer = nullptr;
  AsyncProcessor* m_asyncProcessor = nullptr;
  AddressableDownloader* m_downloader = nullptr;
};

}  // namespace sqg
