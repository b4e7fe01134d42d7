#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/scenes/AddresableSceneDependences.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class AddressableDownloader;
class AddressableLoaderController;
class AsyncManager;
class ContainerSceneLoader;
class CustomScene;

// Loads the game's screens by name. Every scene is loaded additively; a
// single-mode request then releases the scenes loaded before it. While a
// scene loads, OnProgressChange publishes a text and a fraction for the
// loading screens.
//
//   sceneManager.LoadSceneAsync(Consts::Scenes::MainMenu, LoadSceneMode::Single);
//
// A request made while another is in progress is dropped. The in-progress
// mark is cleared by the engine's next scene-loaded event, and also when a
// request fails before loading anything (a scene missing from the
// configuration throws, and later requests are still accepted) or when the
// scene's content cannot be delivered (logged; the previous screens stay).
class CustomSceneManager : public Component {
 public:
  static constexpr const char* FRAMEWORK_SCENE = Consts::Scenes::FrameworkScene;
  static constexpr const char* kLoadingScene = Consts::Scenes::Loading;
  static constexpr const char* kAnalyzerComponent = "AnalyzerBridge";
  // How long (game seconds) a load waits for start-up components before it
  // gives up, reports them and goes back to the screen it came from.
  static constexpr double kStartUpWaitLimitSeconds = 30.0;

  using Localizer = std::function<std::string(const std::string&)>;
  using Bindings = std::function<void(di::DiContainer&)>;

  void Construct(AddressableLoaderController& addressableLoader, AsyncManager* asyncManager,
                 AddressableDownloader& downloader, ContainerSceneLoader* containerSceneLoader);
  using Injections = di::Inject<&CustomSceneManager::Construct>;

  // The configuration asset; Default() until set.
  void SetConfig(AddresableSceneDependences config);
  const AddresableSceneDependences& Config() const { return m_config; }
  // Texts "Loading" and "AnalyzingSong" go through it; keys unchanged until set.
  void SetLocalizer(Localizer localizer) { m_localize = std::move(localizer); }

  const std::string& PreviousScreen() const { return m_previousScreen; }
  const std::string& CurrentScreen() const { return m_currentScreen; }
  bool IsSceneLoading() const { return anSceneIsLoading; }
  const std::string& LoadingText() const { return m_loadingText; }

  Subscription AddProgressListener(std::function<void(const std::string&, float)> listener) {
    return m_onProgressChange.Subscribe(std::move(listener));
  }
  Event<const std::string&>& OnSceneLoaded() { return m_onSceneLoaded; }
  Event<const std::string&>& OnSceneUnloaded() { return m_onSceneUnloaded; }
  Event<const std::string&>& OnSceneDependenciesLoaded() { return m_onSceneDependenciesLoaded; }

  // Throws "Scene not found in config: " + scene (and accepts later requests).
  void LoadSceneAsync(const std::string& scene, LoadSceneMode mode, Bindings extraBindings = {});

  // Scenes loaded through the manager and not released yet.
  std::size_t LoadedSceneCount() const { return m_loadedScenes.size(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadThroughLoadingScene(const std::string& scene);
  void LoadTarget(const std::string& scene);
  void OnDependenciesLoaded(const std::string& scene);
  Routine Co_WaitForAnalyzerThenCreate(std::string scene);
  void OnTargetLoaded(const std::shared_ptr<CustomScene>& scene);
  void OnTargetFailed(const std::string& scene);
  void PrepareContainer(Bindings extraBindings);
  void ReleasePreviousScenes();
  void ReleaseLoadingScene();
  std::string Localize(const std::string& key) const;

  std::string m_previousScreen;
  std::string m_currentScreen;
  Signal<const std::string&, float> m_onProgressChange;
  Signal<const std::string&> m_onSceneLoaded;
  Signal<const std::string&> m_onSceneUnloaded;
  Signal<const std::string&> m_onSceneDependenciesLoaded;
  std::shared_ptr<CustomScene> m_loadingScene;
  std::shared_ptr<CustomScene> m_targetScene;
  std::shared_ptr<CustomScene> m_failedScene;
  std::vector<std::shared_ptr<CustomScene>> m_loadedScenes;
  LoadSceneMode m_loadSceneMode = LoadSceneMode::Additive;
  AddressableLoaderController* m_addressableLoader = nullptr;
  AsyncManager* m_asyncManager = nullptr;
  AddressableDownloader* m_downloader = nullptr;
  ContainerSceneLoader* m_containerSceneLoader = nullptr;
  AddresableSceneDependences m_config = AddresableSceneDependences::Default();
  Localizer m_localize;
  std::string m_loadingText;
  bool anSceneIsLoading = false;
  // The request whose target is being made; its dependency report is the
  // only one acted on.
  std::string m_pendingTarget;
  Bindings m_extraBindings;
  bool m_recovering = false;
  Subscription m_sceneLoadedToken;
  Subscription m_sceneUnloadedToken;
};

}  // namespace sqg
