/*
 * Routes press, release, slide and key events for a string index to the input checker, then passes
 * the note it returns to that string's button as feedback. Construct must run first, as it fills
 * the button table and subscribes to holds that end by themselves. Those arrive through
 * OnLargeReleased and stop the effect without a finger lifting.
 */
#include "gameplay/input/GameUIInput.hpp"

#include "framework/charts/NoteData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"

namespace sqg {

GameUIInput::~GameUIInput() = default;

void GameUIInput::OnDisable() {
  m_largeReleasedToken.Reset();
}

void GameUIInput::Construct(GameInputChecker& gameInputChecker, MusicPlayer& musicPlayer,
                            GameEngine& gameEngine, std::vector<ButtonControllerScript*> buttons) {
  m_gameInputChecker = &gameInputChecker;
  m_musicPlayer = &musicPlayer;
  m_gameEngine = &gameEngine;
  m_largeReleasedToken = gameInputChecker.OnLargeReleased().Subscribe(
      [this](const NoteData& n) { OnLargeReleased(n); });
  for (ButtonControllerScript* button : buttons) {
    if (button == nullptr) continue;
    const int index = button->StringIndex();
    // Indexes outside the table are skipped, and of two buttons with the same index the later one
    // stays.
    if (index >= 0 && index < kButtons)
      m_buttonControllers[static_cast<std::size_t>(index)] = button;
  }
}

bool GameUIInput::Playing() const {
  // With no engine set, input counts as playing.
  return m_gameEngine == nullptr || m_gameEngine->ActualState() == GameEngine::GameState::PLAYING;
}

ButtonControllerScript* GameUIInput::Button(int index) const {
  if (index < 0 || index >= kButtons) return nullptr;
  return m_buttonControllers[static_cast<std::size_t>(index)];
}

void GameUIInput::ButtonPressDown(int index) {
  ButtonControllerScript* button = Button(index);
  if (!Playing() || button == nullptr) return;
  // The button grows before the note is judged, so a press that hits nothing still shows. A null
  // note, from a miss or a chain member, plays no effect.
  button->Pressed();
  if (auto note = m_gameInputChecker->InputPressDown(index)) button->PlayEffect(*note);
}

void GameUIInput::ButtonPressUp(int index) {
  ButtonControllerScript* button = Button(index);
  if (!Playing() || button == nullptr) return;
  button->Released();
  if (auto note = m_gameInputChecker->InputPressReleased(index)) button->StopEffectsOnString(*note);
}

void GameUIInput::ButtonPressEnter(int index) {
  ButtonControllerScript* button = Button(index);
  if (!Playing() || button == nullptr) return;
  // Unlike a press, entering a string changes the button only when a chain member was taken there.
  if (auto note = m_gameInputChecker->InputSlideIn(index)) {
    button->Pressed();
    button->PlayEffect(*note);
  }
}

void GameUIInput::ButtonPressLeave(int index) {
  ButtonPressUp(index);
}

void GameUIInput::KeyPressDown(int index) {
  ButtonControllerScript* button = Button(index);
  // The check has to come first: InputSlideIn takes a chain member even if its previous member was
  // not played. When it fails, the key is judged as an ordinary press.
  if (Playing() && button != nullptr && m_gameInputChecker->ContinuesPlayedChain(index)) {
    if (auto note = m_gameInputChecker->InputSlideIn(index)) {
      button->Pressed();
      button->PlayEffect(*note);
      return;
    }
  }
  ButtonPressDown(index);
}

void GameUIInput::OnLargeReleased(const NoteData& noteData) {
  if (!Playing()) return;
  if (ButtonControllerScript* button = Button(noteData.stringPos))
    button->StopEffectsOnString(noteData);
}

}  // namespace sqg
