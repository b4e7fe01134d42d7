#pragma once

namespace sqg {

// Kind of a configured unit; stored with the unit, no operation branches on it.
enum class AdType {
  Banner = 0,
  Interstitial = 1,
  RewardedVideo = 2,
  RewardedInterstitial = 3,
  AppOpen = 4
};

enum class AdBannerPosition { Top = 0, Bottom = 1 };

}  // namespace sqg
