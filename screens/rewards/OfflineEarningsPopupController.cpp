/*
 * Turns the time since the last stored stamp into a small coin offer and shows it at most once per
 * session. EvaluateAndShow checks the session flag, and ComputeOffer reads the old stamp through
 * ParseStamp, prices the hours and writes a new stamp through FormatStamp. The two button handlers
 * then pay out the amount held in m_coins, either at once or doubled through a rewarded video.
 */
#include "screens/rewards/OfflineEarningsPopupController.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Text.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"
#include "services/ads/IAdsImplementation.hpp"

namespace sqg {

namespace {

// Gives no value for a date or time that cannot exist, such as 30 February, hour 24 or second 60,
// so callers can pass on parsed numbers unchecked. The fraction is in 100-ns ticks.
std::optional<DateTime> MakeDate(int year, int month, int day, int hour, int minute, int second,
                                 std::int64_t fraction) {
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year{year},
                           std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const auto days = sys_days{ymd};
  return DateTime{time_point_cast<Ticks>(days) + hours{hour} + minutes{minute} + seconds{second} +
                  Ticks{fraction}};
}

// Seven digits of 100-ns ticks from a fraction of any length.
std::int64_t FractionTicks(const std::string& digits) {
  // Cut or padded on the right to seven digits: "5" becomes 5000000 and "123456789" becomes
  // 1234567.
  std::string seven = digits.substr(0, 7);
  seven.resize(7, '0');
  return seven.empty() ? 0 : std::stoll(seven);
}

}  // namespace

void OfflineEarningsPopupController::Construct(IAdsImplementation* adsImplementation,
                                               Preferences* preferences) {
  m_adsImplementation = adsImplementation;
  m_preferences = preferences;
}

void OfflineEarningsPopupController::Awake() {
  if (popup == nullptr) popup = GetComponent<PopupController>();
}

void OfflineEarningsPopupController::Start() {
  if (evaluateOnStart) EvaluateAndShow();
}

int OfflineEarningsPopupController::OfferForHours(int hours) {
  // 3 hours give 6 coins, 5 hours give 10 and are cut to 8, and a negative count gives 0.
  return std::clamp(kCoinsPerHour * hours, 0, kMaxCoins);
}

std::string OfflineEarningsPopupController::FormatStamp(DateTime utc) {
  using namespace std::chrono;
  // Rounds down, not towards zero, so that the time of day stays non-negative even for dates
  // before 1970.
  const auto days = floor<std::chrono::days>(utc);
  const year_month_day ymd{sys_days{days}};
  const hh_mm_ss<Ticks> time{utc - days};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     time.subseconds().count());
}

std::optional<DateTime> OfflineEarningsPopupController::ParseStamp(const std::string& text) {
  // Trimmed copy; sscanf's %n tells how far each form matched, so that
  // anything left over makes the text unreadable.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::string t = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  const char* c = t.c_str();
  const auto rest = [&t](int used) { return t.substr(static_cast<std::size_t>(used)); };
  int a = 0, b = 0, y = 0, h = 0, mi = 0, se = 0, used = 0;
  char sep = 0;

  // The written form and other ISO 8601 times in UTC.
  if (std::sscanf(c, "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &a, &b, &sep, &h, &mi, &se, &used) == 7 &&
      (sep == 'T' || sep == ' ') && used == 19) {
    // The 19 characters checked above are the full width of date, separator and time (10 + 1 + 8),
    // so a shortened field such as "9" for "09" does not pass as this form.
    std::string tail = rest(used);
    std::int64_t fraction = 0;
    if (!tail.empty() && tail[0] == '.') {
      // Index of the first character after the fraction, or npos when the digits run to the end.
      // For ".1234567Z" it is 8, which makes the part seven digits long and leaves "Z" as the
      // tail.
      const auto digits = tail.find_first_not_of("0123456789", 1);
      const std::string part =
          tail.substr(1, digits == std::string::npos ? std::string::npos : digits - 1);
      if (part.empty()) return std::nullopt;
      fraction = FractionTicks(part);
      tail = digits == std::string::npos ? std::string{} : tail.substr(digits);
    }
    // Only a missing zone or a zero offset is accepted. Any other offset makes the stamp
    // unreadable rather than being converted.
    if (!tail.empty() && tail != "Z" && tail != "+00:00" && tail != "-00:00") return std::nullopt;
    return MakeDate(y, a, b, h, mi, se, fraction);
  }

  // General date-and-time forms: month/day/year (day first when the first
  // part cannot be a month), or day.month.year; seconds and AM/PM optional.
  const bool slashes = std::sscanf(c, "%2d/%2d/%4d %2d:%2d%n", &a, &b, &y, &h, &mi, &used) == 5;
  const bool dots =
      !slashes && std::sscanf(c, "%2d.%2d.%4d %2d:%2d%n", &a, &b, &y, &h, &mi, &used) == 5;
  if (!slashes && !dots) return std::nullopt;
  std::string tail = rest(used);
  se = 0;
  if (!tail.empty() && tail[0] == ':') {
    int more = 0;
    // The count must be 3, a colon and two digits: ":09" passes and ":9" does not.
    if (std::sscanf(tail.c_str(), ":%2d%n", &se, &more) != 1 || more != 3) return std::nullopt;
    tail = tail.substr(3);
  }
  const auto letters = tail.find_first_not_of(" ");
  tail = letters == std::string::npos ? std::string{} : tail.substr(letters);
  if (!tail.empty()) {
    // AM and PM belong to the slash form alone; after a dotted date, any text left over is
    // refused.
    if (!slashes) return std::nullopt;
    std::string marker;
    for (char ch : tail) {
      // Dots are dropped and case is ignored, so "p.m." counts as "PM".
      if (ch != '.') marker += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    if (marker != "AM" && marker != "PM") return std::nullopt;
    if (h < 1 || h > 12) return std::nullopt;
    // The remainder turns 12 into 0 first: 12 AM gives 0, 12 PM gives 12 and 2 PM gives 14.
    h = h % 12 + (marker == "PM" ? 12 : 0);
  }
  int month = dots ? b : a;
  int day = dots ? a : b;
  // "23/12/2026" is swapped to day 23, month 12. An ambiguous "05/04/2026" stays 4 May, and dotted
  // dates are never swapped.
  if (slashes && month > 12) std::swap(month, day);
  return MakeDate(y, month, day, h, mi, se, 0);
}

void OfflineEarningsPopupController::EvaluateAndShow() {
  // A later call in the same session only hides the popup; it neither computes an offer nor renews
  // the stamp.
  if (m_sessionData->Data().collectCoinsShowed) {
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
  // Set even when nothing was offered, so returning to the menu does not evaluate again.
  m_sessionData->Data().collectCoinsShowed = true;
}

int OfflineEarningsPopupController::ComputeOffer() {
  const DateTime now = clock();
  int offer = 0;
  if (m_preferences != nullptr && m_preferences->HasKey(kLastOfflineEarningsKey)) {
    if (auto last = ParseStamp(m_preferences->GetString(kLastOfflineEarningsKey))) {
      // The hours part of the span, as a clock shows it: days do not count,
      // and a stamp in the future gives a negative part.
      const auto span = now - *last;
      // Whole hours only: 1 h 59 min counts as 1 and earns 2 coins, while 26 hours count as 2 and
      // earn 4.
      const auto hours = std::chrono::duration_cast<std::chrono::hours>(span).count() % 24;
      GetWorld().GetLog().Info(fmt::format("timeSpan.Hours{}", hours));
      offer = OfferForHours(static_cast<int>(hours));
    }
  }
  if (m_preferences != nullptr) {
    // Must come after the old stamp has been read, or the span would be close to zero. It also
    // runs when there was no readable stamp, which gives the next run a starting point.
    m_preferences->SetString(kLastOfflineEarningsKey, FormatStamp(now));
    // A failed save is logged and the offer still stands.
    try {
      m_preferences->Save();
    } catch (const std::exception& e) {
      GetWorld().GetLog().Error(std::string("Preferences not saved: ") + e.what());
    }
  }
  return offer;
}

void OfflineEarningsPopupController::btnCollect_Click() {
  m_sfxController->PlaySoundButton();
  m_saveData->AddCoins(m_coins);
  ShowPopup(false);
}

void OfflineEarningsPopupController::btnDoubleCollect_Click() {
  m_sfxController->PlaySoundButton();
  if (m_adsImplementation == nullptr) {
    ShowPopup(false);
    return;
  }
  // Copied so that the reward is fixed at the moment of the click; an offer of 8 pays 16.
  const int coins = m_coins;
  m_adsImplementation->ShowRewardedVideo([this] { ShowPopup(false); },
                                         [this, coins] { m_saveData->AddCoins(2 * coins); },
                                         "offline_earnings");
}

void OfflineEarningsPopupController::ShowPopup(bool show) {
  if (popup == nullptr) {
    // Without a popup controller the whole game object is switched on or off instead.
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
