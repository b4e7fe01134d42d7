/*
 * Prepares the container settings for the next scene, then creates and loads that scene and passes
 * it to the caller. The settings travel through the project context rather than with the scene, so
 * they must be in place before loading starts. While loading, the scene is owned by its own
 * completion handler; afterwards ownership passes to the callback.
 */
#include "framework/scenes/ContainerSceneLoader.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "framework/scenes/CustomScene.hpp"

namespace sqg {

void ContainerSceneLoader::Construct(di::ProjectContext* projectKernel,
                                     AsyncProcessor& asyncProcessor,
                                     AddressableDownloader& downloader) {
  m_projectKernel = projectKernel;
  m_asyncProcessor = &asyncProcessor;
  m_downloader = &downloader;
}

void ContainerSceneLoader::LoadSceneAsync(
    const std::string& sceneName, std::function<void(std::shared_ptr<CustomScene>)> onSceneLoaded,
    LoadSceneMode loadMode, Bindings extraBindings, LoadSceneRelationship containerMode,
    Bindings extraBindingsLate) {
  // Running this first also means that a forbidden mode throws before any scene is created.
  PrepareForLoadScene(loadMode, std::move(extraBindings), containerMode,
                      std::move(extraBindingsLate));
  CustomScene::CreateAsync(
      *m_downloader, sceneName, *m_asyncProcessor,
      [onSceneLoaded = std::move(onSceneLoaded)](std::shared_ptr<CustomScene> scene) {
        // The scene keeps itself alive through its own handler until it
        // has loaded; the handler then lets go of it.
        auto token = std::make_shared<Subscription>();
        // The handler holds the scene and the scene's event holds the handler. This deliberate
        // cycle is what keeps the scene alive while it loads. Both pointers are shared so that the
        // handler can reach and empty them.
        auto self = std::make_shared<std::shared_ptr<CustomScene>>(scene);
        *token = scene->OnLoadCompleted().Subscribe([self, token, onSceneLoaded](CustomScene&) {
          // Taking the pointer out breaks the cycle, while the local keeps the scene alive until
          // the handler ends.
          std::shared_ptr<CustomScene> loaded = std::move(*self);
          token->Reset();
          if (onSceneLoaded) onSceneLoaded(loaded);
          loaded->Activate();
        });
        // Load comes after the subscription, so a completion raised during the call is not missed.
        scene->Load();
      });
}

void ContainerSceneLoader::PrepareForLoadScene(LoadSceneMode loadMode, Bindings extraBindings,
                                               LoadSceneRelationship containerMode,
                                               Bindings extraBindingsLate) {
  if (loadMode == LoadSceneMode::Single && containerMode != LoadSceneRelationship::None) {
    throw std::logic_error("A single-mode load cannot have a parent relationship");
  }
  di::NextSceneSettings settings;
  switch (containerMode) {
    case LoadSceneRelationship::Child:
      // Without a scene container a child load simply gets no explicit parent, unlike the sibling
      // case, which throws.
      if (m_sceneContainer != nullptr) settings.parents.push_back(m_sceneContainer);
      break;
    case LoadSceneRelationship::Sibling:
      if (m_sceneContainer == nullptr) {
        throw std::runtime_error(
            "Cannot use LoadSceneRelationship.Sibling when loading scenes from ProjectContext");
      }
      // A sibling takes the parents of this loader's container, not the container itself: if that
      // container has parent P, the new scene gets P too.
      settings.parents = m_sceneContainer->Parents();
      break;
    case LoadSceneRelationship::None:
      break;
  }
  settings.extraBindings = std::move(extraBindings);
  settings.extraBindingsLate = std::move(extraBindingsLate);
  if (m_projectKernel != nullptr) {
    m_projectKernel->SetNextSceneSettings(std::move(settings));
  } else if ((settings.extraBindings || settings.extraBindingsLate) &&
             m_asyncProcessor != nullptr) {
    m_asyncProcessor->GetWorld().GetLog().Warning(
        "Scene bindings dropped: no project context bound");
  }
}

}  // namespace sqg
