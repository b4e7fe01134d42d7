/*
 * Drives the first steps of the game as a chain in which each stage starts the next: consent,
 * framework load, first loading screen, removal of the splash. The last link is not a direct call
 * but the scene manager's loaded event, which Awake subscribes to before any load begins, so it
 * cannot be missed.
 */
#include "screens/loading/SplashController.hpp"

#include "engine/core/World.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "services/consent/GdprController.hpp"

namespace sqg {

void SplashController::Awake() {
  m_sceneLoadedToken = m_sceneManager->OnSceneLoaded().Subscribe(
      [this](const std::string& name) { OnSceneLoaded(name); });
  if (m_gdprPopup != nullptr)
    m_consentToken = m_gdprPopup->OnConsentAccepted().Subscribe([this] { OnConsentAccepted(); });
  StartCoroutine("Co_ShowConsent", Co_ShowConsent());
}

void SplashController::OnDestroy() {
  Unsubscribe();
}

// Both callbacks capture this, so neither subscription may outlive the component.
void SplashController::Unsubscribe() {
  m_sceneLoadedToken.Reset();
  m_consentToken.Reset();
}

Routine SplashController::Co_ShowConsent() {
  co_await WaitForSeconds(m_loadGameDelay);
  if (m_gdprPopup != nullptr) {
    m_gdprPopup->ShowConsent();
  } else {
    // No consent step in this build: go on as if it was given.
    OnConsentAccepted();
  }
}

void SplashController::OnConsentAccepted() {
  // Dropped first, so a second acceptance cannot start the framework load again.
  m_consentToken.Reset();
  GetWorld().GetLog().Info("LoadingFirstTimeController Co_LoadFramework");
  StartCoroutine("Co_LoadFramework", Co_LoadFramework());
}

Routine SplashController::Co_LoadFramework() {
  m_frameworkLoad = GetWorld().Scenes().LoadSceneAsync(kFrameworkScene, LoadSceneMode::Additive);
  // Activation is held back while the scene loads; the loop below releases it once progress
  // reaches 0.9, and only then is the first loading screen requested.
  m_frameworkLoad->SetAllowSceneActivation(false);
  while (true) {
    if (m_frameworkLoad->IsDone()) co_return;
    if (m_frameworkLoad->Progress() >= 0.9f) {
      m_frameworkLoad->SetAllowSceneActivation(true);
      break;
    }
    co_await NextFrame();
  }
  co_await WaitForSeconds(0.01);
  m_sceneManager->LoadSceneAsync(kFirstLoadingScene, LoadSceneMode::Single);
}

void SplashController::OnSceneLoaded(const std::string& name) {
  GetWorld().GetLog().Info("OnSceneLoaded: " + name);
  // The event reports scenes by name; others are logged and the subscription stays in place.
  if (name != kFirstLoadingScene) return;
  GetWorld().GetLog().Info("OnSceneLoaded: " + name + " - OK");
  // One report is enough, and a later load of the same scene must not start another unload.
  m_sceneLoadedToken.Reset();
  StartCoroutine("Co_UnloadSplash", Co_UnloadSplash());
}

Routine SplashController::Co_UnloadSplash() {
  co_await WaitForSeconds(0.1);
  // Comes last, because it takes away the scene this coroutine belongs to.
  GetWorld().Scenes().UnloadSceneAsync(kSplashScene);
}

}  // namespace sqg
