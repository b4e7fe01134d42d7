/*
 * Ties the accept event to a rewarded video while the popup is enabled. The popup stays open until
 * the ad service calls back: one callback just hides it, the other raises the event first.
 */
#include "services/rewards/MoreCoinsPopupController.hpp"

#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

void MoreCoinsPopupController::Construct(IAdsImplementation* adsImplementation) {
  m_adsImplementation = adsImplementation;
}

void MoreCoinsPopupController::OnEnable() {
  BasePopupFromAboveController::OnEnable();
  m_acceptToken = OnAccept().Subscribe([this] { ShowAd(); });
}

void MoreCoinsPopupController::OnDisable() {
  // Dropped on disable, so that enabling again does not leave two handlers starting a video for
  // one accept.
  m_acceptToken.Reset();
  m_acceptToken = {};
  BasePopupFromAboveController::OnDisable();
}

void MoreCoinsPopupController::ShowAd() {
  if (m_adsImplementation == nullptr) {
    Hide();
    return;
  }
  m_adsImplementation->ShowRewardedVideo([this] { Hide(); },
                                         [this] {
                                           m_onVideoWatched.Raise();
                                           Hide();
                                         },
                                         kPlacement);
}

}  // namespace sqg
