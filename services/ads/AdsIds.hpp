#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sqg {

// The names of the ad units; a member's name, as text, is the key of its
// entry in the ads configuration.
struct AdsIds {
  enum class Names {
    Interstitial_FirstLoading_Aug2020 = 0,
    Rewarded_Mediation_Aug2020 = 1,
    Interstitial_Mediation_Aug2020 = 2,
    InterstitialRewarded = 3,
    rewarded_inter_mar_2022_capped = 4,
    Interstitial_NoVideo = 5,
    AppOpenAd = 6,
    Banner_Top = 7,
    Banner_Mediation_Aug2020_Bottom = 8,
  };
  static constexpr int kCount = 9;

  static std::string_view ToString(Names name);
  static std::optional<Names> FromString(std::string_view text);
};

}  // namespace sqg
