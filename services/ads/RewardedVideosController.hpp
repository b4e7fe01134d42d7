#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.hpp"
#include "services/ads/AdsContext.hpp"
#include "services/ads/RewardedVideo.hpp"

namespace sqg {

// Keeps one rewarded video ready: the first is made 5 seconds after the
// controller, and a new one 5 seconds after each one closes. A video that
// fails to load or to show is not replaced for the rest of the run.
class RewardedVideosController {
 public:
  static constexpr double kReloadDelaySeconds = 5.0;

  explicit RewardedVideosController(AdsContext context);

  void CreateAd();
  RewardedVideo* GetRewardedVideoToShow() const { return m_rewardedVideo.get(); }

 private:
  Routine Co_CreateAdAfterWait();
  void OnAdClosed(RewardedVideo& video);
  void StartCreateAfterWait();

  AdsContext m_context;
  std::unique_ptr<RewardedVideo> m_rewardedVideo;
  Subscription m_videoShowed;
};

}  // namespace sqg
