#include "gameplay/scene/GameSceneRegistration.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"
#include "framework/session/SessionData.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "gameplay/engine/BaseMastil.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/scene/GameSceneInstaller.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "engine/prefs/Preferences.hpp"
#include "gameplay/engine/PlayPreferences.hpp"
#include "gameplay/engine/PlaySettings.hpp"
#include "gameplay/scene/PlaySimulator.hpp"
#include "gameplay/hud/CountdownAnimationController.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/hud/SkinController.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/notes/FretsSpawner.hpp"
#include "gameplay/notes/NoteConnected.hpp"
#include "gameplay/notes/NoteLarge.hpp"
#include "gameplay/notes/NoteNormal.hpp"

namespace sqg {

namespace {

// Where the strings lie across the neck, left to right.
constexpr std::array<float, BaseMastil::kStringCount> kStringX{-1.2F, 0.0F, 1.2F};
// Fret bars: seconds ahead of the track time they are placed, and how long
// one stays after its second has passed.
constexpr float kFretOffsetToCreate = 5.0F;
constexpr float kFretOffsetToDestroy = 1.0F;

const Prefab kNoteNormal{"NoteNormal", [](GameObject& root) { root.AddComponent<NoteNormal>(); }};
const Prefab kNoteLarge{"NoteLarge", [](GameObject& root) { root.AddComponent<NoteLarge>(); }};
const Prefab kNoteConnected{"NoteConnected", [](GameObject& root) { root.AddComponent<NoteConnected>(); }};
const Prefab kFret{"Fret", [](GameObject&) {}};

// Music of a chart played without a clip: silence as long as the chart and a
// short tail, so that the song still ends.
std::shared_ptr<const AudioClip> SilenceFor(const TrackLevelVersion& chart) {
  constexpr int kRate = 8000;
  const double seconds = PlaySimulator::ChartEnd(chart) + 2.0;
  const auto samples = static_cast<std::size_t>(std::ceil(seconds * kRate));
  return std::make_shared<AudioClip>("silence", kRate, 1, std::vector<std::int16_t>(samples, 0));
}

// What the play is made from, read from the framework's services before the
// scene's own installer runs: the session record (the framework's session, a
// bare record where a tool or test runs the scene alone), the configuration
// (the shipped one when none is bound) and the player's settings (a tool's
// own win over the saved ones). Throws "TrackListInfo or AudioClip is null"
// without a chart.
class PlayContextInstaller : public di::Installer {
 public:
  void InstallBindings() override {
    di::DiContainer& container = Container();
    if (auto* fixed = container.TryResolve<PlaySettings>()) {
      m_settings = *fixed;
    } else if (auto* saveData = container.TryResolve<ISaveData>()) {
      const PlayerValues& values = saveData->PlayerValues();
      m_settings.speedSlider = values.speedSlider;
      m_settings.effectsEnabled = values.effectsEnabled;
      m_settings.skin = values.skynSelected;
      if (auto* preferences = container.TryResolve<Preferences>()) PlayPreferences::Read(*preferences, m_settings);
    }
    container.BindInstance(m_settings);

    auto* config = container.TryResolve<IGameConfig>();
    if (config == nullptr) {
      m_ownConfig = std::make_unique<Configurator>(ConfigLoader::LoadShipped());
      config = m_ownConfig.get();
      container.Bind<IGameConfig>().FromInstance(*config);
    }
    // A tool's own record wins over the session it binds as a stand-in.
    SessionData* data = container.TryResolve<SessionData>();
    if (auto* session = container.TryResolve<Session>(); data == nullptr && session != nullptr) data = &session->Data();
    if (data == nullptr) {
      m_ownSession = std::make_unique<SessionData>();
      data = m_ownSession.get();
    }
    container.BindInstance(*data);

    SkinController::Load(m_settings.skin, *config, *data);
    if (!data->trackLevelVersion) throw std::runtime_error("TrackListInfo or AudioClip is null");
    if (!data->clipSongSelected) data->clipSongSelected = SilenceFor(*data->trackLevelVersion);
  }

 private:
  PlaySettings m_settings;
  // Stand-ins when the framework's are not there; they live as long as the scene's container.
  std::unique_ptr<IGameConfig> m_ownConfig;
  std::unique_ptr<SessionData> m_ownSession;
};

}  // namespace

void GameSceneRegistration::Register(SceneManager& scenes, std::vector<GameSceneExtension> extensions) {
  scenes.RegisterScene(kSceneName, [extensions = std::move(extensions)](Scene& scene) { Build(scene, extensions); });
}

// The objects are made in the order their per-frame calls must run (see
// docs/play-scene.md): the clock, the engine (spawning, scrolling, the song's
// end, the special mode), the frets, the input side, the HUD, then the play
// flow. Everything of the play hangs under one root, so the scene's
// components are all told of its end before any of them is freed.
void GameSceneRegistration::Build(Scene& scene, const std::vector<GameSceneExtension>& extensions) {
  GameObject& root = scene.CreateGameObject("Play");
  auto child = [&scene](GameObject& parent, const std::string& name) -> GameObject& {
    GameObject& object = scene.CreateGameObject(name);
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    return object;
  };

  auto& musicPlayer = child(root, "MusicPlayer").AddComponent<MusicPlayer>();

  GameObject& neckObject = child(root, "Neck");
  auto& mastil = neckObject.AddComponent<BaseMastil>();
  for (int i = 0; i < BaseMastil::kStringCount; ++i) {
    GameObject& string = child(neckObject, "String" + std::to_string(i));
    string.GetTransform().SetLocalPosition({kStringX[static_cast<std::size_t>(i)], 0.0F, 0.0F});
    mastil.Strings[static_cast<std::size_t>(i)] = &string.AddComponent<BaseString>();
  }
  auto& neckView = neckObject.AddComponent<render::NeckViewComponent>();
  GameObject& cameraRig = child(root, "CameraRig");
  GameObject& notesContainer = child(root, "NotesContainer");

  auto& engine = child(root, "GameEngine").AddComponent<GameEngine>();
  engine.SetSceneObjects(mastil, notesContainer, cameraRig);
  auto& frets = child(root, "Frets").AddComponent<FretsSpawner>(kFretOffsetToCreate, kFretOffsetToDestroy);
  frets.SetScene(notesContainer, kFret);
  auto& checker = child(root, "InputChecker").AddComponent<GameInputChecker>();
  std::array<ButtonControllerScript*, 3> buttons{};
  for (int i = 0; i < 3; ++i) {
    buttons[static_cast<std::size_t>(i)] =
        &child(root, "Button" + std::to_string(i)).AddComponent<ButtonControllerScript>(i);
  }
  auto& fretInput = child(root, "FretInput").AddComponent<GameUIInput>();

  GameObject& hudObject = child(root, "GameHud");
  auto& canvas = hudObject.AddComponent<ui::CanvasComponent>("HudCanvas");
  auto& hud = hudObject.AddComponent<UIController>();
  auto& host = hudObject.AddComponent<GameSceneHost>();
  PlayFlowController::Timing timing;
  timing.countClipSeconds = CountdownAnimationController::kCountClipSeconds;
  auto& flow = hudObject.AddComponent<PlayFlowController>(timing);
  host.Attach(&neckView, &canvas, &hud);

  auto& context = scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  context.AddInstaller<PlayContextInstaller>();
  auto& installer = context.AddInstaller<GameSceneInstaller>();
  installer.gameEngine = &engine;
  installer.uiController = &hud;
  installer.gameInputChecker = &checker;
  installer.buttons = buttons;
  installer.notesContainer = &notesContainer;
  installer.noteNormalPrefab = kNoteNormal;
  installer.noteLargePrefab = kNoteLarge;
  installer.noteConnectedPrefab = kNoteConnected;
  installer.mastil = &mastil;
  installer.musicPlayer = &musicPlayer;
  installer.fretsSpawner = &frets;
  installer.gameUIInput = &fretInput;
  installer.playFlow = &flow;
  for (const auto& extension : extensions) extension(scene, context);
}

}  // namespace sqg
