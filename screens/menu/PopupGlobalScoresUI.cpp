/*
 * Connects the three popup buttons to the games services: a press plays the click sound first and
 * then forwards to the matching service call, if a services object was injected.
 */
#include "screens/menu/PopupGlobalScoresUI.hpp"

#include "engine/ui/Button.hpp"
#include "services/games_services/GamesServicesManager.hpp"

namespace sqg {

// The base class gets its Awake first. A button left null is not wired, so the popup may be built
// with fewer than three.
void PopupGlobalScoresUI::Awake() {
  Popup::Awake();
  if (m_buttons.viewGlobalScores)
    Keep(m_buttons.viewGlobalScores->OnClick().Subscribe([this] { btnViewGlobalScores_click(); }));
  if (m_buttons.submitGlobalScores) {
    Keep(m_buttons.submitGlobalScores->OnClick().Subscribe(
        [this] { btnSubmitGlobalScores_click(); }));
  }
  if (m_buttons.showAchievements)
    Keep(m_buttons.showAchievements->OnClick().Subscribe([this] { btnShowAchievements_click(); }));
}

void PopupGlobalScoresUI::btnViewGlobalScores_click() {
  playSoundClick();
  if (m_gamesServices) m_gamesServices->ShowLeaderboard();
}

void PopupGlobalScoresUI::btnSubmitGlobalScores_click() {
  playSoundClick();
  if (m_gamesServices) m_gamesServices->SendScoreToLeaderboard();
}

void PopupGlobalScoresUI::btnShowAchievements_click() {
  playSoundClick();
  if (m_gamesServices) m_gamesServices->ShowAchievements();
}

}  // namespace sqg
