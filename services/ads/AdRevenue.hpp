#pragma once

#include "services/ads/sdk/AdsSdkTypes.hpp"

namespace sqg {

class ISaveData;

// Records one paid impression in the save data under the unit's tag.
struct AdRevenue {
  static constexpr const char* kBanner = "banner";
  static constexpr const char* kItt = "itt";
  static constexpr const char* kRewardedItt = "rewarded_itt";
  static constexpr const char* kRewardedVideo = "rewarded_video";

  static void Report(ISaveData* saveData, const ads::AdValue& value, const char* adType);
};

}  // namespace sqg
