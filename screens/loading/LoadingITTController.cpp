/*
 * Fills the gap between two screens with an interstitial. Start launches two independent
 * coroutines: one animates the bar for as long as the component runs, the other waits, shows the
 * ad and passes on the scene change as a continuation.
 */
#include "screens/loading/LoadingITTController.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/scenes/flow/LoadingPrefabController.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "services/ads/FlowInterstitials.hpp"

namespace sqg {

void LoadingITTController::Construct(ILocalizationManager& localization,
                                     SceneFlowManager& sceneFlowManager,
                                     LoadingITTRequest* request) {
  m_localizationManager = &localization;
  m_sceneFlowManager = &sceneFlowManager;
  // Without a request m_iTT stays null, which Co_ShowAd takes as the sign to skip the ad.
  if (request != nullptr) {
    m_iTT = request->itt;
    m_SceneTo = request->sceneTo;
  }
}

void LoadingITTController::Awake() {
  m_loadingComponent = GetGameObject().GetScene().FindObjectOfType<LoadingPrefabController>();
}

void LoadingITTController::Start() {
  // An exception from the text lookup is only logged, so both coroutines below still start and the
  // player is not stuck here.
  try {
    if (m_loadingComponent) {
      m_loadingComponent->SetMessageText(
          m_localizationManager->GetLocalizedValue("GameContinuesAfterTheAd"));
    }
  } catch (const std::exception& e) {
    GetWorld().GetLog().Error(e.what());
  }
  StartCoroutine("Co_Bar", Co_Bar());
  StartCoroutine("Co_ShowAd", Co_ShowAd());
}

Routine LoadingITTController::Co_Bar() {
  double t = 0.0;
  while (true) {
    // The value follows elapsed time, not real loading: at t = 7.5 with a period of 3 the bar gets
    // 1.5.
    t += GetWorld().GetTime().UnscaledDeltaTime();
    if (m_loadingComponent)
      m_loadingComponent->SetProgressValue(static_cast<float>(std::fmod(t, kBarPeriodSeconds)));
    co_await NextFrame();
  }
}

Routine LoadingITTController::Co_ShowAd() {
  co_await WaitForSeconds(kAdDelaySeconds);
  // Copied to locals and captured by value, so the continuation does not touch this component,
  // which may be gone by the time the ad ends.
  SceneFlowManager* flow = m_sceneFlowManager;
  const std::string to = m_SceneTo;
  if (m_iTT) {
    ShowInterstitial(m_iTT, [flow, to] { flow->ChangeScene(to); });
  } else {
    GetWorld().GetLog().Info("Itt null, moving to next scene");
    flow->ChangeScene(to);
  }
}

}  // namespace sqg
