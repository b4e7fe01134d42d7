#pragma once

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class TrackLevelVersionManager;
namespace ui {
class Text;
}  // namespace ui

// The game-over screen: the song just lost, and back to the song list or the
// same song again. The back key acts as the menu button.
class GameOverUIController : public BaseComponent {
 public:
  static constexpr float kTitleWidth = 900.0F;
  static constexpr float kTitleFontSize = 60.0F;
  ui::Text* txtSongTitle = nullptr;

  void Construct(TrackLevelVersionManager* charts) { m_charts = charts; }
  using Injections = di::Inject<&BaseComponent::Construct, &GameOverUIController::Construct>;

  void OnMenuButtonPressed();
  void OnRestartButtonPressed();

 protected:
  void Start() override;
  void Update() override;

 private:
  TrackLevelVersionManager* m_charts = nullptr;
};

}  // namespace sqg
