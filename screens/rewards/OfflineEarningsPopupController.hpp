#pragma once

#include <optional>
#include <string>

#include "framework/save/DateTicks.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class IAdsImplementation;
class PopupController;
class Preferences;
namespace ui {
class Text;
}

// The menu's offer of a few coins for the hours since the last visit, doubled
// for a rewarded video. Evaluated once per run; the time stamp is renewed at
// every evaluation, whether or not coins are offered.
class OfflineEarningsPopupController : public BaseComponent {
 public:
  static constexpr const char* kLastOfflineEarningsKey = "LAST_OFFLINE_EARNINGS";
  static constexpr int kCoinsPerHour = 2;
  static constexpr int kMaxCoins = 8;

  ui::Text* m_TxtCoins = nullptr;
  // The popup on the same object; found there when not set.
  PopupController* popup = nullptr;
  UtcClock clock = DateTicks::UtcNow;
  // Evaluate as soon as the screen starts (the menu's own popup).
  bool evaluateOnStart = false;

  void Construct(IAdsImplementation* adsImplementation, Preferences* preferences);
  using Injections =
      di::Inject<&BaseComponent::Construct, &OfflineEarningsPopupController::Construct>;

  void EvaluateAndShow();
  void btnCollect_Click();
  void btnDoubleCollect_Click();
  int OfferedCoins() const { return m_coins; }

  // Coins for the hours part of the time away: 2 per hour, 0 to 8.
  static int OfferForHours(int hours);
  // The stamp as written: ISO 8601 in UTC with seven fraction digits, the
  // same whatever the machine's language.
  static std::string FormatStamp(DateTime utc);
  // Reads the written form and the general date-and-time forms earlier saves
  // may hold ("12/23/2026 14:05:09", "12/23/2026 2:05:09 PM",
  // "23.12.2026 14:05:09", "2026-12-23 14:05:09"); none when unreadable.
  static std::optional<DateTime> ParseStamp(const std::string& text);

 protected:
  void Awake() override;
  void Start() override;

 private:
  int ComputeOffer();
  void ShowPopup(bool show);

  int m_coins = 0;
  IAdsImplementation* m_adsImplementation = nullptr;
  Preferences* m_preferences = nullptr;
};

}  // namespace sqg
