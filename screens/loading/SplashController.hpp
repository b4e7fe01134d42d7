#pragma once

#include <memory>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

class CustomSceneManager;
class GdprController;

// The first scene: after a short delay it runs the consent flow; once
// consent is given it loads "FrameworkScene" beside itself (kept for the
// whole run), opens "LoadingFirstTime" and then unloads itself.
class SplashController : public Component {
 public:
  static constexpr const char* kSplashScene = Consts::Scenes::SplashInner;
  static constexpr const char* kFrameworkScene = Consts::Scenes::FrameworkScene;
  static constexpr const char* kFirstLoadingScene = Consts::Scenes::LoadingFirstTime;

  SplashController(double loadGameDelay, GdprController* gdprPopup)
      : m_loadGameDelay(loadGameDelay), m_gdprPopup(gdprPopup) {}

  void Construct(CustomSceneManager& sceneManager) { m_sceneManager = &sceneManager; }
  using Injections = di::Inject<&SplashController::Construct>;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine Co_ShowConsent();
  void OnConsentAccepted();
  Routine Co_LoadFramework();
  Routine Co_UnloadSplash();
  void OnSceneLoaded(const std::string& name);
  void Unsubscribe();

  double m_loadGameDelay;
  GdprController* m_gdprPopup;
  CustomSceneManager* m_sceneManager = nullptr;
  std::shared_ptr<AsyncOperation> m_frameworkLoad;
  Subscription m_sceneLoadedToken;
  Subscription m_consentToken;
};

}  // namespace sqg
