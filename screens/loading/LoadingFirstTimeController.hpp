#pragma once

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class AsyncManager;
class CustomSceneManager;
class IAdsImplementation;
class ILocalizationManager;
class IRemoteFlags;
class ISaveData;
class LoadingPrefabController;

// The first loading screen: shows the scene manager's progress while the
// online services start, may show a start-up ad (never holding the game
// more than kAdTimeOutSeconds), and opens "Menu" once every start-up
// component has loaded, or after kStartUpWaitLimitSeconds with a log line
// naming the components still loading.
class LoadingFirstTimeController : public Component {
 public:
  static constexpr double kAdTimeOutSeconds = 15.0;
  // How long (game seconds) the menu waits for the start-up components.
  static constexpr double kStartUpWaitLimitSeconds = 30.0;
  static constexpr const char* kHideOnFirstRunKey = "hide_interfirstloading_on_first_run";
  static constexpr const char* kLessIntrusiveAdsKey = "less_intrusive_ads";
  static constexpr const char* kMenuScene = Consts::Scenes::MainMenu;

  LoadingFirstTimeController();
  ~LoadingFirstTimeController() override;

  // The ad service and remote flags are optional: without them there is no
  // start-up ad and nothing to wait for.
  void Construct(ILocalizationManager& localization, AsyncManager& asyncManager,
                 CustomSceneManager& sceneManager, IAdsImplementation* adsImplementation,
                 IRemoteFlags* remoteConfig, ISaveData& saveData);
  using Injections = di::Inject<&LoadingFirstTimeController::Construct>;

  bool TimeOutFired() const { return m_timeOutFired; }
  bool MenuRequested() const { return m_menuRequested; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Co_ShowAd();
  Routine Co_StartTimeoutAd();
  Routine Co_LoadMainMenuScene();
  bool ServicesReady() const;
  bool TryShowStartupAd();
  void OnAdClosed();
  void GoToMenu();
  void SetMessage(const std::string& text);
  void Info(const std::string& line);

  LoadingPrefabController* m_loadingComponent = nullptr;
  ILocalizationManager* m_localizationManager = nullptr;
  AsyncManager* m_asyncManager = nullptr;
  CustomSceneManager* m_sceneManager = nullptr;
  IAdsImplementation* m_adsImplementation = nullptr;
  IRemoteFlags* m_remoteConfig = nullptr;
  ISaveData* m_saveData = nullptr;
  RoutineHandle m_timeOutRoutine;
  bool m_timeOutFired = false;
  bool m_menuRequested = false;
  Subscription m_progressToken;
  // Ad answers can arrive after the screen has gone.
};

}  // namespace sqg
