/*
 * Offers coins for the time since the last stamp and pays them once, or doubled through a rewarded
 * video. EvaluateAndShow leads: unless the session data says the offer was already made, it calls
 * ComputeOffer, which reads the old stamp, turns its age into coins and stores the present time.
 * m_coins carries the amount to the two button handlers.
 */
#include "services/rewards/OfflineEarningsPopupController.hpp"

#include <algorithm>
#include <chrono>
#include <regex>

#include <fmt/format.h>

#include "engine/prefs/Preferences.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"
#include "engine/ui/Text.hpp"
#include "screens/menu/ISoundFxController.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

namespace {

// Gives nothing for a date or time that does not exist, such as 30 February or 24:00, instead of
// rolling it over.
std::optional<DateTime> MakeDate(int year, int month, int day, int hour, int minute, int second, std::int64_t fraction) {
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  const auto days = sys_days{ymd};
  return DateTime{time_point_cast<Ticks>(days) + hours{hour} + minutes{minute} + seconds{second} + Ticks{fraction}};
}

// Seven digits of 100-ns ticks from a fraction of any length.
std::int64_t FractionTicks(const std::string& digits) {
  // Digits past the seventh are cut and short fractions padded on the right: "5" becomes 5000000,
  // "123456789" becomes 1234567.
  std::string seven = digits.substr(0, 7);
  seven.resize(7, '0');
  return seven.empty() ? 0 : std::stoll(seven);
}

}  // namespace

void OfflineEarningsPopupController::Construct(IAdsImplementation* adsImplementation, Preferences* preferences) {
  m_adsImplementation = adsImplementation;
  m_preferences = preferences;
}

void OfflineEarningsPopupController::Awake() {
  // A popup assigned earlier is kept. While it is null, ShowPopup switches the game object itself
  // on or off.
  if (popup == nullptr) popup = GetComponent<PopupController>();
}

int OfflineEarningsPopupController::OfferForHours(int hours) {
  // The lower bound turns a negative amount into 0, so nothing is ever taken from the player.
  return std::clamp(kCoinsPerHour * hours, 0, kMaxCoins);
}

std::string OfflineEarningsPopupController::FormatStamp(DateTime utc) {
  using namespace std::chrono;
  // Rounds down rather than towards zero, so that the time of day is not negative for dates before
  // 1970.
  const auto days = floor<std::chrono::days>(utc);
  const year_month_day ymd{sys_days{days}};
  const hh_mm_ss<Ticks> time{utc - days};
  // The fixed widths fit the first pattern of ParseStamp, so a stamp written here reads back to
  // the same tick.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), time.hours().count(),
                     time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

// Tries three notations in turn, each of which must match the whole text. An ISO stamp with an
// offset other than zero, such as +02:00, is refused; the slashed and dotted forms carry no zone
// and are taken as they stand.
std::optional<DateTime> OfflineEarningsPopupController::ParseStamp(const std::string& text) {
  static const std::regex iso(R"(^\s*(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(Z|[+-]00:00)?\s*$)");
  static const std::regex slashes(
      R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4}) (\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])\.?\s*[Mm]\.?)?\s*$)");
  static const std::regex dots(R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4}) (\d{1,2}):(\d{2})(?::(\d{2}))?\s*$)");
  std::smatch m;
  // An optional group that is absent, such as the seconds, counts as 0. The groups read this way
  // have at most four digits, so stoi cannot overflow.
  auto number = [&m](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
  if (std::regex_match(text, m, iso)) {
    return MakeDate(number(1), number(2), number(3), number(4), number(5), number(6),
                    m[7].matched ? FractionTicks(m[7].str()) : 0);
  }
  if (std::regex_match(text, m, slashes)) {
    int month = number(1);
    int day = number(2);
    // The invariant and US forms put the month first; a first part above 12
    // can only be a day (the day-first forms of other languages).
    if (month > 12) std::swap(month, day);
    int hour = number(4);
    if (m[7].matched) {
      if (hour < 1 || hour > 12) return std::nullopt;
      const bool pm = m[7].str() == "P" || m[7].str() == "p";
      // 12 AM gives 0, 12 PM gives 0 + 12 = 12 and 3 PM gives 15.
      hour = hour % 12 + (pm ? 12 : 0);
    }
    return MakeDate(number(3), month, day, hour, number(5), number(6), 0);
  }
  if (std::regex_match(text, m, dots)) {
    return MakeDate(number(3), number(2), number(1), number(4), number(5), number(6), 0);
  }
  return std::nullopt;
}

void OfflineEarningsPopupController::EvaluateAndShow() {
  // Returning here also leaves the stored stamp untouched. The flag is set below even when the
  // offer was 0, so one session data object gets one evaluation.
  if (m_sessionData != nullptr && m_sessionData->Data().collectCoinsShowed) {
    ShowPopup(false);
    return;
  }
  m_coins = ComputeOffer();
  if (m_coins <= 0) {
    ShowPopup(false);
  } else {
    if (m_TxtCoins != nullptr) m_TxtCoins->SetText(std::to_string(m_coins));
    ShowPopup(true);
  }
  if (m_sessionData != nullptr) m_sessionData->Data().collectCoinsShowed = true;
}

int OfflineEarningsPopupController::ComputeOffer() {
  const DateTime now = clock();
  int offer = 0;
  if (m_preferences != nullptr && m_preferences->HasKey(kLastOfflineEarningsKey)) {
    if (auto last = ParseStamp(m_preferences->GetString(kLastOfflineEarningsKey))) {
      // The hours part of the span, as a clock shows it: days do not count,
      // and a stamp in the future gives a negative part.
      const auto span = now - *last;
      // 26 hours give 2, exactly 24 hours give 0 and 59 minutes give 0, because the cast drops the
      // started hour.
      const auto hours = std::chrono::duration_cast<std::chrono::hours>(span).count() % 24;
      GetWorld().GetLog().Info("timeSpan.Hours" + std::to_string(hours));
      offer = OfferForHours(static_cast<int>(hours));
    }
  }
  if (m_preferences != nullptr) {
    // Written whatever was read: a missing or unreadable stamp offers nothing this time and starts
    // the count from now.
    m_preferences->SetString(kLastOfflineEarningsKey, FormatStamp(now));
    try {
      m_preferences->Save();
    } catch (const std::exception& e) {
      // A failed save is only logged; the offer already worked out still stands.
      GetWorld().GetLog().Error(std::string("Preferences not saved: ") + e.what());
    }
  }
  return offer;
}

void OfflineEarningsPopupController::btnCollect_Click() {
  if (m_sfxController != nullptr) m_sfxController->PlaySoundButton();
  if (m_saveData != nullptr) m_saveData->AddCoins(m_coins);
  ShowPopup(false);
}

void OfflineEarningsPopupController::btnDoubleCollect_Click() {
  if (m_sfxController != nullptr) m_sfxController->PlaySoundButton();
  if (m_adsImplementation == nullptr) {
    ShowPopup(false);
    return;
  }
  // Copied at the click, so the reward doubles the amount offered then, even if m_coins changes
  // before the callback.
  const int coins = m_coins;
  m_adsImplementation->ShowRewardedVideo([this] { ShowPopup(false); },
                                         [this, coins] {
                                           if (m_saveData != nullptr) m_saveData->AddCoins(2 * coins);
                                         },
                                         "offline_earnings");
}

void OfflineEarningsPopupController::ShowPopup(bool show) {
  if (popup == nullptr) {
    GetGameObject().SetActive(show);
    return;
  }
  if (show) {
    popup->Show();
  } else {
    popup->Hide();
  }
}

}  // namespace sqg
