#include "gameplay/results/ContinuePopupVideoAdController.hpp"

#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

void ContinuePopupVideoAdController::btnYes_Click() {
  if (!IsCounting() || m_adsManager == nullptr) return;
  // The countdown goes on while the video plays; a reward that comes after
  // it ran out is refused by the base.
  m_adsManager->ShowRewardedVideo([] {}, [this] { ContinuePopupBaseController::btnYes_Click(); },
                                  kPlacement);
}

}  // namespace sqg
