#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace sqg::ads {

// What the ad network reports about one paid impression.
enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
const char* PrecisionName(AdValuePrecision precision);

struct AdValue {
  std::string CurrencyCode;
  AdValuePrecision Precision = AdValuePrecision::Unknown;
  std::int64_t Value = 0;  // micro-units of the currency
};

struct AdError {
  std::string Message;
};

// Full-screen ad formats that are loaded by unit id.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

enum class AdPosition { Top, Bottom };

struct AdSize {
  int Width = 0;   // pixels
  int Height = 0;  // pixels
};

struct AdapterStatus {
  bool Ready = false;
  std::string Description;
};

// The answer to the network's start: one entry per mediation adapter.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> AdapterStatusMap;
};

}  // namespace sqg::ads
