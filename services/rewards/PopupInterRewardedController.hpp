#pragma once

#include "framework/popups/PopupController.hpp"

namespace sqg {

namespace ui {
class Text;
}

// The countdown shown before a rewarded interstitial: "video starting in 3,
// 2, 1". When it runs out the popup hides itself with ShowInterRewarded set,
// and the caller shows the ad; closed any other way, the flag stays false.
// The back key does not close it.
class PopupInterRewardedController : public PopupController {
 public:
  static constexpr float kCountdownSeconds = 4.0F;
  static constexpr float kEndsAtOrBelow = 0.8F;

  ui::Text* TxtCountDown = nullptr;
  ui::Text* TxtMessage = nullptr;

  bool ShowInterRewarded() const { return m_showInterRewarded; }
  int CantCoins() const { return m_cantCoins; }
  void CantCoins(int coins) { m_cantCoins = coins; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnShow();

  float _timeCountDownRemining = 0.0F;
  bool m_showInterRewarded = false;
  int m_cantCoins = 0;
};

}  // namespace sqg
