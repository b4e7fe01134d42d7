/*
 * Declares a popup that borrows its buttons and the games services as plain pointers: the buttons
 * come through the constructor, the services later through injection.
 */
#pragma once

#include "engine/di/DiContainer.hpp"
#include "framework/popups/Popup.hpp"

namespace sqg {

class GamesServicesManager;

namespace ui {
class Button;
}

// The global-scores popup: the leaderboard, sending the best score to it,
// and the achievements.
class PopupGlobalScoresUI : public Popup {
 public:
  struct Buttons {
    ui::Button* viewGlobalScores = nullptr;
    ui::Button* submitGlobalScores = nullptr;
    ui::Button* showAchievements = nullptr;
  };

  explicit PopupGlobalScoresUI(Buttons buttons) : m_buttons(buttons) {}

  // Has a name of its own so that it does not hide the Construct methods of the bases; the list
  // below names all three.
  void ConstructServices(GamesServicesManager* gamesServices) { m_gamesServices = gamesServices; }
  using Injections = di::Inject<&BaseComponent::Construct, &Popup::Construct,
                                &PopupGlobalScoresUI::ConstructServices>;

  void btnViewGlobalScores_click();
  void btnSubmitGlobalScores_click();
  void btnShowAchievements_click();

 protected:
  void Awake() override;

 private:
  Buttons m_buttons;
  GamesServicesManager* m_gamesServices = nullptr;
};

}  // namespace sqg
