#pragma once

#include <array>

#include "engine/core/Event.hpp"

namespace sqg {

class ButtonControllerScript;
class GameEngine;
class GameInputChecker;
class MusicPlayer;
struct NoteData;

// Turns the pointer events of the fret buttons into presses, releases and
// slides for the input checker, and gives the buttons their feedback. Touches
// are ignored unless the engine is playing.
class GameUIInput {
 public:
  static constexpr int kButtons = 3;

  GameUIInput() = default;
  ~GameUIInput();
  GameUIInput(const GameUIInput&) = delete;
  GameUIInput& operator=(const GameUIInput&) = delete;

  void Construct(GameInputChecker& gameInputChecker, MusicPlayer& musicPlayer, GameEngine& gameEngine,
                 const std::array<ButtonControllerScript*, kButtons>& buttons);

  void ButtonPressDown(int index);
  void ButtonPressUp(int index);
  void ButtonPressEnter(int index);
  void ButtonPressLeave(int index);

 private:
  bool Playing() const;
  ButtonControllerScript* Button(int index) const;
  void OnLargeReleased(const NoteData& noteData);

  GameEngine* m_gameEngine = nullptr;
  std::array<ButtonControllerScript*, kButtons> m_buttonControllers{};
  GameInputChecker* m_gameInputChecker = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  EventToken m_largeReleasedToken;
};

}  // namespace sqg
