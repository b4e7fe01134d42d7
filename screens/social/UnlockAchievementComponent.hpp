/*
 * Declares a button component that runs an UnlockAchievement action given at construction. The
 * button pointer must be set before Awake, which subscribes only if it finds one, and the manager
 * arrives through Construct.
 */
#pragma once

#include "framework/wiring/BaseComponent.hpp"
#include "screens/social/UnlockAchievement.hpp"

namespace sqg {
class GamesServicesManager;
namespace ui {
class Button;
}
}  // namespace sqg

namespace sqg::Actions::Buttons {

// A testing button that unlocks one achievement.
class UnlockAchievementComponent final : public BaseComponent {
 public:
  explicit UnlockAchievementComponent(UnlockAchievement action) : m_action(std::move(action)) {}

  ui::Button* button = nullptr;

  void Construct(GamesServicesManager* socialManager) { m_socialManager = socialManager; }
  using Injections = di::Inject<&BaseComponent::Construct, &UnlockAchievementComponent::Construct>;

  void OnClick();

 protected:
  void Awake() override;

 private:
  UnlockAchievement m_action;
  // While this is null, a press only plays the sound.
  GamesServicesManager* m_socialManager = nullptr;
};

}  // namespace sqg::Actions::Buttons
