#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class ButtonControllerScript;
class GameEngine;
class GameInputChecker;
class MusicPlayer;
struct NoteData;

// Turns the pointer events of the fret buttons into presses, releases and
// slides for the input checker, and gives the buttons their feedback. Touches
// are ignored unless the engine is playing. A component of the play scene.
class GameUIInput : public BaseComponent {
 public:
  static constexpr int kButtons = 3;

  GameUIInput() = default;
  ~GameUIInput() override;

  // The buttons are placed by their string index, whatever their binding order.
  void Construct(GameInputChecker& gameInputChecker, MusicPlayer& musicPlayer,
                 GameEngine& gameEngine, std::vector<ButtonControllerScript*> buttons);
  using Injections = di::Inject<&BaseComponent::Construct, &GameUIInput::Construct>;

  void ButtonPressDown(int index);
  void ButtonPressUp(int index);
  void ButtonPressEnter(int index);
  void ButtonPressLeave(int index);
  // A key going down on a string. Keys cannot slide, so when the string's
  // next note is a chain member whose previous member was played, the press is
  // the slide onto it (the earlier key lets its string go when it comes up,
  // before or after); otherwise a press.
  void KeyPressDown(int index);

 protected:
  void OnDisable() override;

 private:
  bool Playing() const;
  ButtonControllerScript* Button(int index) const;
  void OnLargeReleased(const NoteData& noteData);

  GameEngine* m_gameEngine = nullptr;
  std::array<ButtonControllerScript*, kButtons> m_buttonControllers{};
  GameInputChecker* m_gameInputChecker = nullptr;
  MusicPlayer* m_musicPlayer = nullptr;
  Subscription m_largeReleasedToken;
};

}  // namespace sqg
