#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sqg::ads {

// How the local ad network ("house ads") behaves: read from the "house"
// object of config/ads.json; the launch extra "house_ads" (normal, always,
// never, off) overrides the fill mode.
struct HouseAdsSettings {
  enum class Mode { Normal, AlwaysFill, NeverFill, Off };
  enum class Failure { None, Load, Show };
  enum class AutoClose { Never, Headless, Always };

  Mode mode = Mode::Normal;
  double fillRate = 0.9;            // Normal mode: chance that a request is filled
  double loadDelaySeconds = 1.5;    // real seconds before a load answers
  Failure failure = Failure::None;  // forced failure of every load or show
  // Seed of the fill draws. Absent (as shipped), every run seeds from the
  // system's entropy and the clock, so the draws differ from start to start;
  // a fixed seed ("seed" here, or the launch extra "house_seed") replays
  // the same draws (tests).
  std::optional<std::uint32_t> seed;
  double interstitialSeconds = 5.0;  // countdown before the close button
  double rewardedSeconds = 10.0;     // countdown until the reward is earned
  double bannerRefreshSeconds = 60.0;
  // Closes full-screen ads by themselves when their countdown is over.
  AutoClose autoClose = AutoClose::Headless;
  std::string currency = "USD";
  // Estimated revenue per thousand impressions, in the currency.
  double bannerEcpm = 0.4;
  double interstitialEcpm = 6.0;
  double rewardedEcpm = 12.0;
  double appOpenEcpm = 4.0;
  // Titles of the built-in songs the ad cards promote.
  std::vector<std::string> promotedSongs;

  static Mode ParseMode(const std::string& text);
  // The seed a network starts from: the fixed one, else a fresh one.
  std::uint32_t StartSeed() const;
  // "never", "headless" or "always"; anything else throws.
  static AutoClose ParseAutoClose(const std::string& text);
  // Throws std::runtime_error "House ads settings not valid: " + reason.
  static HouseAdsSettings FromJson(const nlohmann::json& json);
};

}  // namespace sqg::ads
