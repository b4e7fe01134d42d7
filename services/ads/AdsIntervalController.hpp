#pragma once

#include <string>

#include "engine/core/Routine.hpp"
#include "services/ads/AdsLog.hpp"

namespace sqg {

class IRemoteConfig;
class Preferences;

// Paces interstitials and rewarded interstitials in the less intrusive
// mode: once every N songs started, N being the remote value named after
// the pacing type ("inter_interval", "inter_rewarded_interval"). Per type the
// preference store keeps the song number from which the ad is due again
// (NEXT_<TYPE>_SHOW) and whether it is due now (IS_<TYPE>_ACTIVE = 1).
class AdsIntervalController {
 public:
  AdsIntervalController(const IRemoteConfig& remoteConfig, Preferences& preferences,
                        AdsLog log = {});

  // playCounter: songs started before the one about to start.
  void CheckAndActivateAdWithInterval(int playCounter, const std::string& interval_type);
  bool IsAdActiveToShow(const std::string& interval_type) const;
  // Clears the due flag at once, then waits a frame.
  Routine Co_SetAdShown(std::string interval_type);
  void SetAdShown(const std::string& interval_type);

  static std::string GetNextShowKeyName(const std::string& interval_type);
  static std::string GetIsActiveKeyName(const std::string& interval_type);

 private:
  void Save();

  const IRemoteConfig& m_remoteConfig;
  Preferences& m_preferences;
  AdsLog m_log;
};

}  // namespace sqg
