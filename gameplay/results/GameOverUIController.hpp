#pragma once

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class TrackLevelVersionManager;

// The game-over screen: back to the song list or the same song again. The
// back key acts as the menu button.
class GameOverUIController : public BaseComponent {
 public:
  void Construct(TrackLevelVersionManager* charts) { m_charts = charts; }
  using Injections = di::Inject<&BaseComponent::Construct, &GameOverUIController::Construct>;

  void OnMenuButtonPressed();
  void OnRestartButtonPressed();

 protected:
  void Update() override;

 private:
  TrackLevelVersionManager* m_charts = nullptr;
};

}  // namespace sqg
