#include "screens/loading/SplashController.hpp"

#include "engine/core/World.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "services/consent/GdprController.hpp"

namespace sqg {

void SplashController::Awake() {
  // The consent popup and the scene manager may go before or after this
  // controller when the game shuts down: the callbacks check that it is still
  // there, and its destruction touches neither.
  const std::weak_ptr<SplashController*> self = m_self;
  if (m_sceneManager != nullptr) {
    m_sceneLoadedToken = m_sceneManager->OnSceneLoaded().Subscribe([self](const std::string& name) {
      if (const auto splash = self.lock()) (*splash)->OnSceneLoaded(name);
    });
    m_sceneLoadedSubscribed = true;
  }
  if (m_gdprPopup != nullptr) {
    m_consentToken = m_gdprPopup->OnConsentAccepted().Subscribe([self] {
      if (const auto splash = self.lock()) (*splash)->OnConsentAccepted();
    });
    m_consentSubscribed = true;
  }
  StartCoroutine("Co_ShowConsent", Co_ShowConsent());
}

void SplashController::OnDestroy() {
  m_self.reset();
  m_sceneLoadedSubscribed = false;
  m_consentSubscribed = false;
}

void SplashController::Unsubscribe() {
  if (m_sceneLoadedSubscribed && m_sceneManager != nullptr) m_sceneManager->OnSceneLoaded().Unsubscribe(m_sceneLoadedToken);
  m_sceneLoadedSubscribed = false;
  if (m_consentSubscribed && m_gdprPopup != nullptr) m_gdprPopup->OnConsentAccepted().Unsubscribe(m_consentToken);
  m_consentSubscribed = false;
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
  if (m_consentSubscribed && m_gdprPopup != nullptr) m_gdprPopup->OnConsentAccepted().Unsubscribe(m_consentToken);
  m_consentSubscribed = false;
  GetWorld().GetLog().Info("LoadingFirstTimeController Co_LoadFramework");
  StartCoroutine("Co_LoadFramework", Co_LoadFramework());
}

Routine SplashController::Co_LoadFramework() {
  m_frameworkLoad = GetWorld().Scenes().LoadSceneAsync(kFrameworkScene, LoadSceneMode::Additive);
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
  if (m_sceneManager != nullptr) m_sceneManager->LoadSceneAsync(kFirstLoadingScene, LoadSceneMode::Single);
}

void SplashController::OnSceneLoaded(const std::string& name) {
  GetWorld().GetLog().Info("OnSceneLoaded: " + name);
  if (name != kFirstLoadingScene) return;
  GetWorld().GetLog().Info("OnSceneLoaded: " + name + " - OK");
  if (m_sceneLoadedSubscribed && m_sceneManager != nullptr) m_sceneManager->OnSceneLoaded().Unsubscribe(m_sceneLoadedToken);
  m_sceneLoadedSubscribed = false;
  StartCoroutine("Co_UnloadSplash", Co_UnloadSplash());
}

Routine SplashController::Co_UnloadSplash() {
  co_await WaitForSeconds(0.1);
  GetWorld().Scenes().UnloadSceneAsync(kSplashScene);
}

}  // namespace sqg
