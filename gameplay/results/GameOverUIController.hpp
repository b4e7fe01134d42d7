#pragma once

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

// The game-over screen: back to the song list or the same song again. The
// back key acts as the menu button.
class GameOverUIController : public BaseComponent {
 public:
  void OnMenuButtonPressed();
  void OnRestartButtonPressed();

 protected:
  void Update() override;
};

}  // namespace sqg
