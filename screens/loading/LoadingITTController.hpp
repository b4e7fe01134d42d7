#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg {

class ILocalizationManager;
class Interstitial;
class LoadingPrefabController;
class SceneFlowManager;

// What the interstitial loading screen is opened with (extra bindings of
// its scene): the ad to show and the screen to go on to.
struct LoadingITTRequest {
  std::shared_ptr<Interstitial> itt;
  std::string sceneTo;
};

// A loading screen that shows an interstitial after two seconds and then
// goes on to the requested screen.
class LoadingITTController : public Component {
 public:
  static constexpr double kAdDelaySeconds = 2.0;
  static constexpr double kBarPeriodSeconds = 3.0;

  // The request (the ad and the next screen) is optional: without one there is neither.
  void Construct(ILocalizationManager& localization, SceneFlowManager& sceneFlowManager,
                 LoadingITTRequest* request);
  using Injections = di::Inject<&LoadingITTController::Construct>;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Routine Co_Bar();
  Routine Co_ShowAd();

  LoadingPrefabController* m_loadingComponent = nullptr;
  ILocalizationManager* m_localizationManager = nullptr;
  SceneFlowManager* m_sceneFlowManager = nullptr;
  std::shared_ptr<Interstitial> m_iTT;
  std::string m_SceneTo;
};

}  // namespace sqg
