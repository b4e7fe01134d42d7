#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/input/KeyboardFretInput.hpp"
#include "gameplay/engine/PlaySettings.hpp"
#include "gameplay/hud/NeckFrameBuilder.hpp"

namespace sqg {

class GameScene;
class Paths;
class SessionData;
class UIController;
namespace render {
class NeckViewComponent;
}
namespace ui {
class CanvasComponent;
class Widget;
}  // namespace ui

// What the play scene shows and hears besides its components' own work:
// sets the HUD up on the play, puts the fret buttons' touch areas over the
// drawn buttons, plays the strings from the keyboard, and after every frame's
// judgement fills the neck view and refreshes the HUD.
class GameSceneHost : public Component {
 public:
  GameSceneHost();
  ~GameSceneHost() override;

  void Construct(GameScene& scene, SessionData& session, PlaySettings& settings, Paths* paths);
  using Injections = di::Inject<&GameSceneHost::Construct>;

  SessionData& Session() const { return *m_session; }
  // Scene values, set by the scene builder.
  void Attach(render::NeckViewComponent* neck, ui::CanvasComponent* canvas, UIController* hud);

  bool IsBuilt() const { return m_scene != nullptr; }
  GameScene& Scene() const { return *m_scene; }
  const PlaySettings& Settings() const { return m_settings; }
  ui::Widget* FretArea(int stringIndex) const {
    return m_fretAreas.at(static_cast<std::size_t>(stringIndex));
  }
  input::KeyboardFretInput& Keyboard() { return m_keyboard; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildFretAreas();
  void PlaceFretAreas();

  Paths* m_paths = nullptr;
  PlaySettings m_settings;
  SessionData* m_session = nullptr;
  GameScene* m_scene = nullptr;
  render::NeckViewComponent* m_neck = nullptr;
  NeckFrameBuilder m_neckFrames;
  ui::CanvasComponent* m_canvas = nullptr;
  UIController* m_hud = nullptr;
  std::array<ui::Widget*, 3> m_fretAreas{};
  input::KeyboardFretInput m_keyboard;
  Subscription m_keyToken;
};

}  // namespace sqg
