/*
 * Works out from the song count when an ad type falls due and records it in the preference store,
 * so that pacing carries on across runs. CheckAndActivateAdWithInterval raises the type's flag and
 * moves its next due song on, IsAdActiveToShow reads the flag, and SetAdShown lowers it. Both
 * writers save straight away.
 */
#include "services/ads/AdsIntervalController.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/prefs/Preferences.hpp"
#include "services/remote_config/IRemoteConfig.hpp"

namespace sqg {

namespace {
// The lambda takes unsigned char because std::toupper is undefined for negative char values.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return text;
}
}  // namespace

AdsIntervalController::AdsIntervalController(const IRemoteConfig& remoteConfig,
                                             Preferences& preferences, AdsLog log)
    : m_remoteConfig(remoteConfig), m_preferences(preferences), m_log(std::move(log)) {}

// Stored progress depends on this exact spelling: "inter_interval" gives NEXT_INTER_INTERVAL_SHOW.
std::string AdsIntervalController::GetNextShowKeyName(const std::string& interval_type) {
  return "NEXT_" + Upper(interval_type) + "_SHOW";
}

std::string AdsIntervalController::GetIsActiveKeyName(const std::string& interval_type) {
  return "IS_" + Upper(interval_type) + "_ACTIVE";
}

void AdsIntervalController::CheckAndActivateAdWithInterval(int playCounter,
                                                           const std::string& interval_type) {
  const int songNumber = playCounter + 1;
  // A value beyond 32 bits keeps its low 32 bits.
  const auto interval = static_cast<std::int32_t>(static_cast<std::uint32_t>(
      static_cast<std::uint64_t>(m_remoteConfig.GetLongValue(interval_type))));
  // Only the log uses the remainder; the zero test avoids a division by zero.
  const int modulo = interval == 0 ? songNumber : songNumber % interval;
  m_log.Info(fmt::format("Interval type: {0} {1} / {2} = {3}", interval_type, songNumber, interval,
                         modulo));

  const std::string nextKey = GetNextShowKeyName(interval_type);
  const std::string activeKey = GetIsActiveKeyName(interval_type);
  // With nothing stored, the first due song is the interval itself: for 4, songs 1 to 3 return,
  // song 4 activates and stores 8. A late check at song 10 stores 14, counting from the song
  // checked. A changed remote interval leaves a stored due song as it is until the next
  // activation.
  const int next = m_preferences.GetInt(nextKey, interval);
  if (songNumber < next) return;

  m_log.Info(interval_type + " Activated");
  // A huge remote interval puts the next due song as far as the store can
  // count, instead of wrapping round to a song long past.
  const std::int64_t nextDue = std::int64_t{songNumber} + interval;
  m_preferences.SetInt(
      nextKey, static_cast<int>(std::clamp<std::int64_t>(nextDue, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max())));
  m_preferences.SetInt(activeKey, 1);
  Save();
  m_log.Info(
      fmt::format("prefs after mod {0}: {1}", nextKey, m_preferences.GetInt(nextKey, interval)));
  m_log.Info(
      fmt::format("prefs after mod {0}: {1}", activeKey, m_preferences.GetInt(activeKey, 1)));
}

// A type that was never activated has no key and reads as not due.
bool AdsIntervalController::IsAdActiveToShow(const std::string& interval_type) const {
  const bool active = m_preferences.GetInt(GetIsActiveKeyName(interval_type), 0) == 1;
  m_log.Info(fmt::format("IsAdActiveToShow type: {0} value: {1}", interval_type, active));
  return active;
}

// The next due song stays untouched, since activation has already moved it.
void AdsIntervalController::SetAdShown(const std::string& interval_type) {
  const std::string activeKey = GetIsActiveKeyName(interval_type);
  m_preferences.SetInt(activeKey, 0);
  Save();
  m_log.Info(
      fmt::format("{0} activated value: {1}", interval_type, m_preferences.GetInt(activeKey, 0)));
}

Routine AdsIntervalController::Co_SetAdShown(std::string interval_type) {
  SetAdShown(interval_type);
  co_await NextFrame();
}

void AdsIntervalController::Save() {
  try {
    m_preferences.Save();
  } catch (const std::exception& error) {
    // The values stay in memory for this run; pacing goes on.
    m_log.Error(std::string("Preferences not saved: ") + error.what());
  }
}

}  // namespace sqg
