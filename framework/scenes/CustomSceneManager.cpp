/*
 * Carries one scene request at a time from lookup to activation. A request may first bring up the
 * loading scene, then has the target's content loaded, waits for the analyzer component, and
 * creates and loads the target. The chain is driven by callbacks, so its state lives in members:
 * anSceneIsLoading refuses overlapping requests, m_pendingTarget names the awaited content, and
 * m_loadingScene and m_targetScene own the scenes in flight. It ends either with the scene joining
 * m_loadedScenes or with a return to the previous screen name.
 */
#include "framework/scenes/CustomSceneManager.hpp"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableLoaderController.hpp"
#include "framework/scenes/AddressableScene.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/ContainerSceneLoader.hpp"
#include "framework/scenes/CustomScene.hpp"

namespace sqg {

void CustomSceneManager::Construct(AddressableLoaderController& addressableLoader,
                                   AsyncManager* asyncManager, AddressableDownloader& downloader,
                                   ContainerSceneLoader* containerSceneLoader) {
  m_addressableLoader = &addressableLoader;
  m_asyncManager = asyncManager;
  m_downloader = &downloader;
  m_containerSceneLoader = containerSceneLoader;
  // The loader receives the address of the member, which stays the same when SetConfig assigns a
  // new table.
  m_addressableLoader->SetSceneDependences(&m_config);
}

void CustomSceneManager::SetConfig(AddresableSceneDependences config) {
  m_config = std::move(config);
  if (m_addressableLoader != nullptr) m_addressableLoader->SetSceneDependences(&m_config);
}

std::string CustomSceneManager::Localize(const std::string& key) const {
  // Without a localizer the key itself serves as the text.
  return m_localize ? m_localize(key) : key;
}

void CustomSceneManager::Awake() {
  GetWorld().DontDestroyOnLoad(GetGameObject());
  m_loadingText = Localize("Loading") + " ...";
  auto& scenes = GetWorld().Scenes();
  m_sceneLoadedToken = scenes.SceneLoaded().Subscribe([this](Scene& scene, LoadSceneMode) {
    anSceneIsLoading = false;
    GetWorld().Scenes().SetActiveScene(scene);
  });
  m_sceneUnloadedToken = scenes.SceneUnloaded().Subscribe([this](Scene& scene) {
    const std::string name = scene.Name();
    GetWorld().GetLog().Info("Scene Unloaded: " + name);
    // Content is dropped here, on the engine's unload event, so it stays available until the scene
    // is really gone.
    if (m_addressableLoader != nullptr) m_addressableLoader->UnloadAddressables(name);
    m_onSceneUnloaded.Raise(name);
  });
}

void CustomSceneManager::Start() {
  // Built again so that a localizer set after Awake takes effect.
  m_loadingText = Localize("Loading") + " ...";
}

void CustomSceneManager::OnDestroy() {
  // Both handlers capture this, so the subscriptions must end with the component.
  m_sceneLoadedToken.Reset();
  m_sceneUnloadedToken.Reset();
}

void CustomSceneManager::LoadSceneAsync(const std::string& scene, LoadSceneMode mode,
                                        Bindings extraBindings) {
  // A request made during a load is dropped, not queued.
  if (anSceneIsLoading) return;
  const AddresableSceneDependences::Entry* entry = nullptr;
  try {
    entry = &m_config.GetSceneConfig(scene);
  } catch (const std::exception&) {
    // Nothing was started: the screens stay as they are and later requests
    // are still accepted.
    GetWorld().GetLog().Error("LoadScene: no configuration for " + scene);
    throw;
  }
  anSceneIsLoading = true;
  // Kept so that OnTargetFailed can restore the screen name.
  m_previousScreen = m_currentScreen;
  m_currentScreen = scene;
  m_loadSceneMode = mode;
  // Stored until the target scene is about to load, which may be many frames later.
  m_extraBindings = std::move(extraBindings);
  GetWorld().GetLog().Info("LoadScene: " + scene);
  // Scenes are made under the spelling of their configuration entry.
  const std::string target = entry->m_scene;
  if (entry->m_showLoading) {
    LoadThroughLoadingScene(target);
  } else {
    LoadTarget(target);
  }
}

void CustomSceneManager::PrepareContainer(Bindings extraBindings) {
  if (m_containerSceneLoader == nullptr) return;
  m_containerSceneLoader->PrepareForLoadScene(LoadSceneMode::Additive, std::move(extraBindings),
                                              LoadSceneRelationship::None, {});
}

void CustomSceneManager::LoadThroughLoadingScene(const std::string& scene) {
  CustomScene::CreateAsync(
      *m_downloader, kLoadingScene, *this, [this, scene](std::shared_ptr<CustomScene> loading) {
        // The member owns the loading scene until ReleaseLoadingScene; the handlers below capture
        // no pointer to it.
        m_loadingScene = loading;
        Keep(loading->OnProgressChange().Subscribe(
            [this](float p) { m_onProgressChange.Raise(m_loadingText, p); }));
        Keep(loading->OnLoadCompleted().Subscribe([this, scene](CustomScene& loaded) {
          // In single mode the old scenes go as soon as the loading scene can replace them, before
          // the target's content is requested.
          ReleasePreviousScenes();
          loaded.Activate();
          LoadTarget(scene);
        }));
        // Empty settings are passed for the loading scene; the caller's bindings stay in
        // m_extraBindings for the target.
        PrepareContainer({});
        loading->Load();
      });
}

void CustomSceneManager::LoadTarget(const std::string& scene) {
  // The name and callback are set before the request, so a report that arrives during the call is
  // accepted.
  m_pendingTarget = scene;
  m_addressableLoader->onSceneDependenciesLoaded = [this](const std::string& name) {
    OnDependenciesLoaded(name);
  };
  m_addressableLoader->LoadSceneAddressables(scene);
}

void CustomSceneManager::OnDependenciesLoaded(const std::string& scene) {
  // Reports for scenes no request is waiting for (component loads, an
  // earlier request) are not a go-ahead.
  if (scene != m_pendingTarget) return;
  // Cleared so that a repeated report for the same scene does not create it twice.
  m_pendingTarget.clear();
  m_onSceneDependenciesLoaded.Raise(scene);
  StartCoroutine(Co_WaitForAnalyzerThenCreate(scene));
}

Routine CustomSceneManager::Co_WaitForAnalyzerThenCreate(std::string scene) {
  const std::string analyzingText = Localize("AnalyzingSong");
  const double giveUpAt = GetWorld().GetTime().UnscaledTime() + kStartUpWaitLimitSeconds;
  while (true) {
    // Looked up afresh each frame, so a component that unregisters during the wait is never used
    // through an old pointer. No analyzer means no wait.
    IAsyncComponent* analyzer =
        m_asyncManager ? m_asyncManager->GetAsyncComponent(kAnalyzerComponent) : nullptr;
    if (analyzer == nullptr || analyzer->IsLoaded()) break;
    if (GetWorld().GetTime().UnscaledTime() >= giveUpAt) {
      GetWorld().GetLog().Error(
          fmt::format("LoadScene: {} not opened: still waiting after {} s for {}", scene,
                      kStartUpWaitLimitSeconds, m_asyncManager->DescribePending()));
      OnTargetFailed(scene);
      co_return;
    }
    m_onProgressChange.Raise(analyzingText, analyzer->Progress());
    co_await NextFrame();
  }
  CustomScene::CreateAsync(*m_downloader, scene, *this,
                           [this](std::shared_ptr<CustomScene> target) {
                             // Held here while it loads; its own handlers must not own it.
                             m_targetScene = target;
                             Keep(target->OnProgressChange().Subscribe(
                                 [this](float p) { m_onProgressChange.Raise(m_loadingText, p); }));
                             Keep(target->OnLoadCompleted().Subscribe([this](CustomScene& loaded) {
                               // Ignores a completion from any scene other than the one currently
                               // awaited.
                               if (!m_targetScene || m_targetScene.get() != &loaded) return;
                               // The exchange empties the member before the call, since a failure
                               // there may start another load, and the temporary keeps the scene
                               // alive meanwhile.
                               OnTargetLoaded(std::exchange(m_targetScene, nullptr));
                             }));
                             // Done just before Load, so the settings apply to this scene and not
                             // to the loading scene before it.
                             PrepareContainer(std::move(m_extraBindings));
                             target->Load();
                           });
}

void CustomSceneManager::OnTargetLoaded(const std::shared_ptr<CustomScene>& scene) {
  // Only content scenes can complete without an instance. For an installed scene the cast gives
  // null and the check is skipped.
  if (auto* content = dynamic_cast<AddressableScene*>(scene.get());
      content != nullptr && content->IsEmpty()) {
    // Still raising its completion: kept until the next failure.
    m_failedScene = scene;
    OnTargetFailed(scene->Name());
    return;
  }
  GetWorld().GetLog().Info("Scene Loaded: " + scene->Name());
  ReleaseLoadingScene();
  scene->Activate();
  m_onSceneLoaded.Raise(scene->Name());
  // Must run before the new scene joins the list, or single mode would release it along with the
  // old ones. After a loading scene the list is normally empty by now.
  ReleasePreviousScenes();
  m_loadedScenes.push_back(scene);
}

// Undoes a request that cannot finish. For example, a single-mode move from MainMenu to GameScene
// through the loading scene has already released MainMenu, so the name goes back to MainMenu and
// that scene is requested again. If old scenes are still listed, only the name is restored.
void CustomSceneManager::OnTargetFailed(const std::string& scene) {
  GetWorld().GetLog().Error("Scene content could not be loaded: " + scene);
  ReleaseLoadingScene();
  // Must be cleared before the recovery request below, which would otherwise be refused as
  // overlapping.
  anSceneIsLoading = false;
  m_currentScreen = m_previousScreen;
  // With the loading scene shown the old screens are gone already: go back
  // to the screen the player came from, once.
  if (m_loadedScenes.empty() && !m_currentScreen.empty() && !m_recovering) {
    m_recovering = true;
    // LoadSceneAsync throws for a screen without configuration; catching it here keeps the
    // exception out of the callback or routine that reported the failure.
    try {
      LoadSceneAsync(m_currentScreen, m_loadSceneMode);
    } catch (const std::exception& e) {
      GetWorld().GetLog().Error(e.what());
    }
    m_recovering = false;
  }
}

void CustomSceneManager::ReleasePreviousScenes() {
  // Additive loads leave earlier scenes listed, so they pile up until the next single-mode load
  // releases them together.
  if (m_loadSceneMode != LoadSceneMode::Single) return;
  // The list is moved out first, so anything Release sets off sees an empty list and cannot
  // disturb the loop.
  auto scenes = std::move(m_loadedScenes);
  m_loadedScenes.clear();
  for (auto& scene : scenes) scene->Release();
}

void CustomSceneManager::ReleaseLoadingScene() {
  if (!m_loadingScene) return;
  // The member is emptied before Release, so a nested or repeated call returns at the check above
  // while the local keeps the scene alive.
  auto loading = std::move(m_loadingScene);
  m_loadingScene.reset();
  loading->Release();
}

}  // namespace sqg
