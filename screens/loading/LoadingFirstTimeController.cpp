/*
 * Runs the start-up screen as a chain of coroutines: wait for the online services, try an ad, then
 * load the menu. Once an ad is requested, its callbacks race a timer, and both sides end in
 * GoToMenu, where m_menuRequested lets just the first one through. m_timeOutFired tells late load
 * answers that the timer has already won. Construct has to run before Awake, which uses the scene
 * manager without a null check.
 */
#include "screens/loading/LoadingFirstTimeController.hpp"

#include "engine/core/Cancellable.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/save/PlayerValues.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/scenes/flow/LoadingPrefabController.hpp"
#include "framework/session/IRemoteFlags.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

LoadingFirstTimeController::LoadingFirstTimeController() = default;
LoadingFirstTimeController::~LoadingFirstTimeController() = default;

void LoadingFirstTimeController::Construct(ILocalizationManager& localization,
                                           AsyncManager& asyncManager,
                                           CustomSceneManager& sceneManager,
                                           IAdsImplementation* adsImplementation,
                                           IRemoteFlags* remoteConfig, ISaveData& saveData) {
  m_localizationManager = &localization;
  m_asyncManager = &asyncManager;
  m_sceneManager = &sceneManager;
  m_adsImplementation = adsImplementation;
  m_remoteConfig = remoteConfig;
  m_saveData = &saveData;
}

void LoadingFirstTimeController::Awake() {
  // May be null when the scene holds no such component; the uses of the pointer check for that, so
  // the flow still runs without a visible bar or message.
  m_loadingComponent = GetGameObject().GetScene().FindObjectOfType<LoadingPrefabController>();
  // Only the fraction is shown here; the message stays ours.
  m_progressToken = m_sceneManager->AddProgressListener([this](const std::string&, float progress) {
    if (m_loadingComponent) m_loadingComponent->SetProgressValue(progress);
  });
}

// Relies on Awake having looked up the loading component, as SetMessage drops the text without
// one.
void LoadingFirstTimeController::Start() {
  Info("LoadingFirstTimeController Start");
  SetMessage(m_localizationManager->GetLocalizedValue("Loading") + " ...");
  StartCoroutine("Co_ShowAd", Co_ShowAd());
}

void LoadingFirstTimeController::OnDestroy() {
  Info("LoadingController OnDestroy");
  // The progress listener captures this, so it has to be dropped before the component is gone.
  m_progressToken.Reset();
}

bool LoadingFirstTimeController::ServicesReady() const {
  // Either service answering is enough; with neither bound there is nothing to wait for.
  if (m_adsImplementation == nullptr && m_remoteConfig == nullptr) return true;
  // A service that is not bound counts as not loaded here, so with only one bound the wait depends
  // on that one. The ad time-out does not cover this wait, as it starts later, in
  // TryShowStartupAd.
  return (m_adsImplementation && m_adsImplementation->IsLoaded()) ||
         (m_remoteConfig && m_remoteConfig->IsLoaded());
}

Routine LoadingFirstTimeController::Co_ShowAd() {
  while (!ServicesReady()) co_await NextFrame();
  if (!TryShowStartupAd()) GoToMenu();
}

// Returns false when no ad is requested, and the caller then opens the menu itself. True means a
// callback or the timer will do it.
bool LoadingFirstTimeController::TryShowStartupAd() {
  const bool firstRun = m_saveData->PlayerValues().firstRun;
  const bool adsDisabled = m_saveData->PlayerValues().adsDisabled;
  // Without a remote flag service each flag reads as false, so a first run then takes the
  // interstitial branch below.
  const auto remote = [this](const char* key) {
    return m_remoteConfig != nullptr && m_remoteConfig->GetBool(key);
  };
  Info(std::string("m_saveData.PlayerValues.firstRun: ") + (firstRun ? "True" : "False"));
  // The hide flag matters only on a first run: with firstRun true and the flag set there is no ad,
  // while on later runs the flag is not even read.
  if (adsDisabled || (firstRun && remote(kHideOnFirstRunKey)) || m_adsImplementation == nullptr)
    return false;

  Info("Coroutine created");
  // Started before the ad is requested, so the time covers loading and showing together, and a
  // callback that answers at once already finds a handle to stop. An ad closed after 14 s stops
  // the timer; one still open at 15 s no longer holds the menu back.
  m_timeOutRoutine = StartCoroutine(Co_StartTimeoutAd());
  // The ad's answers are dropped once this screen has gone.
  if (remote(kLessIntrusiveAdsKey) && firstRun) {
    m_adsImplementation->LoadAppOpenAd(Cancellable(*this, [this](bool loaded) {
      // The menu is already on its way, yet this screen can live on while start-up components
      // load, so an ad that arrives now must not be shown.
      if (m_timeOutFired) return;
      if (loaded) {
        m_adsImplementation->ShowAppOpenAd(Cancellable(*this, [this] { OnAdClosed(); }));
      } else {
        // A failed load is treated like a closed ad, so the player does not sit out the rest of
        // the 15 s.
        OnAdClosed();
      }
    }));
  } else {
    // Only this branch announces the ad; the app-open branch keeps the "Loading" text.
    SetMessage(m_localizationManager->GetLocalizedValue("GameStartsAfterTheAd"));
    m_adsImplementation->LoadInterstitialFirstLoading(Cancellable(*this, [this](bool loaded) {
      Info(std::string("LoadInterstitialFirstLoading isLoaded: ") + (loaded ? "True" : "False"));
      if (m_timeOutFired) return;
      if (loaded) {
        m_adsImplementation->ShowInterstitialFirstLoading(
            Cancellable(*this, [this] { OnAdClosed(); }));
      } else {
        OnAdClosed();
      }
    }));
  }
  return true;
}

Routine LoadingFirstTimeController::Co_StartTimeoutAd() {
  Info("Loading Controller Co_StartTimeoutAd Begin");
  co_await WaitForSeconds(kAdTimeOutSeconds);
  Info("Loading Controller Co_StartTimeoutAd End");
  // Set before GoToMenu, so any ad answer from here on sees that the timer has won.
  m_timeOutFired = true;
  GoToMenu();
}

void LoadingFirstTimeController::OnAdClosed() {
  Info("OnAdClosed");
  // Without this the timer would run on and mark a time-out after the ad had ended normally.
  StopCoroutine(m_timeOutRoutine);
  GoToMenu();
}

void LoadingFirstTimeController::GoToMenu() {
  // The time-out and a late ad close can both get here; the menu is asked for once.
  if (m_menuRequested) return;
  // Never set back to false, so one instance asks for the menu once in its life.
  m_menuRequested = true;
  StartCoroutine("Co_LoadMainMenuScene", Co_LoadMainMenuScene());
}

Routine LoadingFirstTimeController::Co_LoadMainMenuScene() {
  // Start-up components that never finish (a service that hangs) hold the
  // menu back only so long; the menu then opens without them.
  const double giveUpAt = GetWorld().GetTime().UnscaledTime() + kStartUpWaitLimitSeconds;
  // Checked before the deadline, so components that finish just in time cause no error line. The
  // limit counts from the start of this coroutine: begun at 12 s, it gives up at 42 s.
  while (!m_asyncManager->AreAllComponentsLoaded()) {
    if (GetWorld().GetTime().UnscaledTime() >= giveUpAt) {
      GetWorld().GetLog().Error("Menu opened while still waiting after " +
                                std::to_string(static_cast<int>(kStartUpWaitLimitSeconds)) +
                                " s for " + m_asyncManager->DescribePending());
      break;
    }
    co_await NextFrame();
  }
  // Reached both when everything has loaded and after giving up, so the short pause applies either
  // way.
  co_await WaitForSeconds(0.1);
  m_sceneManager->LoadSceneAsync(kMenuScene, LoadSceneMode::Single);
}

void LoadingFirstTimeController::SetMessage(const std::string& text) {
  if (m_loadingComponent) m_loadingComponent->SetMessageText(text);
}

void LoadingFirstTimeController::Info(const std::string& line) {
  GetWorld().GetLog().Info(line);
}

}  // namespace sqg
