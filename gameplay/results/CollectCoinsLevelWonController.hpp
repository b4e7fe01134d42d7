#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/popups/PopupController.hpp"

namespace sqg {

class IAdsImplementation;
namespace ui {
class Text;
}

// The level-won screen's coin popup: collect the coins already added, or
// watch a video to get the same amount again.
class CollectCoinsLevelWonController : public PopupController {
 public:
  static constexpr const char* kPlacement = "double_levelwon";

  ui::Text* m_TxtCoins = nullptr;

  void Construct(IAdsImplementation* adsImplementation) { m_adsImplementation = adsImplementation; }
  using Injections =
      di::Inject<&BaseComponent::Construct, &CollectCoinsLevelWonController::Construct>;

  void Show(int Coins);
  void btnCollect_Click();
  void btnDoubleCollect_Click();
  void SetCoins(const std::string& text);
  // Called, in order, when the video's reward has been earned.
  void AddOnRewardedEarned(std::function<void()> callback) {
    onRewardedEarned.push_back(std::move(callback));
  }
  int Coins() const { return m_coins; }

 private:
  int m_coins = 0;
  std::vector<std::function<void()>> onRewardedEarned;
  IAdsImplementation* m_adsImplementation = nullptr;
};

}  // namespace sqg
