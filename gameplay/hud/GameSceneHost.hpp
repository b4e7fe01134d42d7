#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/input/KeyboardFretInput.hpp"

namespace sqg {

class AudioMixer;
class AudioSource;
class GameScene;
class IGameConfig;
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

// The player's settings a play is made with.
struct PlaySettings {
  float speedSlider = 0.5F;
  bool effectsEnabled = true;
  int skin = 0;
};

// Runs the play scene inside the world: owns the play (engine, notes, input,
// scoring, flow) and its music source, steps it once per world frame with the
// world's frame time, fills the neck view from it, puts the fret buttons'
// touch areas over the drawn buttons, plays the strings from the keyboard,
// and hands the frame to the HUD.
class GameSceneHost : public Component {
 public:
  GameSceneHost();
  ~GameSceneHost() override;

  void Construct(AudioMixer* audioMixer, Paths* paths);
  using Injections = di::Inject<&GameSceneHost::Construct>;

  // Makes the play from the session record (chart, music, game type). Without
  // a configuration the shipped one is used; without a session record, one of
  // its own (tools and tests). Throws std::runtime_error("TrackListInfo or
  // AudioClip is null") without a chart.
  void Build(const IGameConfig* config, SessionData* session, PlaySettings settings);
  // What a started song reports (analytics, the saved play counter); set before Build.
  void SetOnLevelStart(std::function<void()> onLevelStart) { m_onLevelStart = std::move(onLevelStart); }
  SessionData& Session() const { return *m_session; }
  void Attach(render::NeckViewComponent* neck, ui::CanvasComponent* canvas, UIController* hud);

  bool IsBuilt() const { return m_scene != nullptr; }
  GameScene& Scene() const { return *m_scene; }
  const PlaySettings& Settings() const { return m_settings; }
  ui::Widget* FretArea(int stringIndex) const { return m_fretAreas.at(static_cast<std::size_t>(stringIndex)); }
  input::KeyboardFretInput& Keyboard() { return m_keyboard; }

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildFretAreas();
  void PlaceFretAreas();

  AudioMixer* m_audioMixer = nullptr;
  Paths* m_paths = nullptr;
  PlaySettings m_settings;
  std::function<void()> m_onLevelStart;
  SessionData* m_session = nullptr;
  // Stand-ins when the framework's are not there; they outlive the play.
  std::unique_ptr<IGameConfig> m_ownConfig;
  std::unique_ptr<SessionData> m_ownSession;
  // Declared before the play, which stops the music through it when it goes.
  std::unique_ptr<AudioSource> m_music;
  std::unique_ptr<GameScene> m_scene;
  render::NeckViewComponent* m_neck = nullptr;
  ui::CanvasComponent* m_canvas = nullptr;
  UIController* m_hud = nullptr;
  std::array<ui::Widget*, 3> m_fretAreas{};
  input::KeyboardFretInput m_keyboard;
  EventToken m_keyToken;
  bool m_keySubscribed = false;
};

}  // namespace sqg
