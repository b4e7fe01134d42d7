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
#include "engine/prefs/Preferences.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/session/Session.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/BaseMastil.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/PlayFlowController.hpp"
#include "gameplay/engine/PlayPreferences.hpp"
#include "gameplay/engine/PlaySettings.hpp"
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
#include "gameplay/scene/GameSceneInstaller.hpp"
#include "gameplay/scene/PlaySimulator.hpp"
#include "songs/audio/MusicPlayer.hpp"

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
const Prefab kNoteConnected{"NoteConnected",
                            [](GameObject& root) { root.AddComponent<NoteConnected>(); }};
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
      if (auto* preferences = container.TryResolve<Preferences>())
        PlayPreferences::Read(*preferences, m_settings);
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
    if (auto* session = container.TryResolve<Session>(); data == nullptr && session != nullptr)
      data = &session->Data();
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

// The play's objects with their components, as the scene's installer and
// host take them.
struct PlayParts {
  MusicPlayer* musicPlayer = nullptr;
  BaseMastil* mastil = nullptr;
  render::NeckViewComponent* neckView = nullptr;
  GameObject* notesContainer = nullptr;
  GameEngine* engine = nullptr;
  FretsSpawner* frets = nullptr;
  GameInputChecker* checker = nullptr;
  std::array<ButtonControllerScript*, 3> buttons{};
  GameUIInput* fretInput = nullptr;
  ui::CanvasComponent* canvas = nullptr;
  UIController* hud = nullptr;
  GameSceneHost* host = nullptr;
  PlayFlowController* flow = nullptr;
};

// The play frame's order. The world calls Update, then LateUpdate, on live
// components in the order they became live: object by object in the order
// the objects were made, and on each object in the order its components were
// added. The order this step makes them in is therefore every frame's order
// (the scene's frame-order test records it):
// 1. MusicPlayer: the clock advances first, so that everything after it
//    reads this frame's track time (the run's player, when the game keeps
//    one, is live before any scene object and comes first all the same).
// 2. The neck with its strings, the camera rig and the notes container: the
//    engine moves them. The neck's view only counts the frame's time for its
//    sparks (it draws after every update), so its place costs nothing.
// 3. GameEngine: spawns every note due by the new time and scrolls the camera
//    rig before anything is judged or shown, then checks the song's end and
//    the special mode's timer.
// 4. FretsSpawner: places the fret bars by the clock the music player just
//    advanced.
// 5. GameInputChecker: its LateUpdate turns notes that passed the line into
//    misses once every note object has moved this frame.
// 6. The three fret buttons: their strings' vibration follows the frame's time.
// 7. GameUIInput: no per-frame call; the pointer events it receives are
//    delivered before the frame's first Update.
// 8. The HUD's canvas, then UIController: the back key is seen before the
//    play flow steps, so a pause asked for this frame holds it at once.
// 9. GameSceneHost: its LateUpdate runs after the input checker's, so the
//    neck and the HUD show this frame's judgement.
// 10. PlayFlowController: the start wait, the count-in and the lose routine.
// Note objects taken from the pools become live when spawned, after all of
// these, and step from the next frame on. Everything hangs under one root, so
// the scene's components are all told of its end before any of them is freed.
PlayParts MakePlay(Scene& scene) {
  GameObject& root = scene.CreateGameObject("Play");
  auto child = [&scene](GameObject& parent, const std::string& name) -> GameObject& {
    GameObject& object = scene.CreateGameObject(name);
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    return object;
  };
  PlayParts play;

  play.musicPlayer = &child(root, "MusicPlayer").AddComponent<MusicPlayer>();

  GameObject& neckObject = child(root, "Neck");
  play.mastil = &neckObject.AddComponent<BaseMastil>();
  for (int i = 0; i < BaseMastil::kStringCount; ++i) {
    GameObject& string = child(neckObject, "String" + std::to_string(i));
    string.GetTransform().SetLocalPosition({kStringX[static_cast<std::size_t>(i)], 0.0F, 0.0F});
    play.mastil->Strings[static_cast<std::size_t>(i)] = &string.AddComponent<BaseString>();
  }
  play.neckView = &neckObject.AddComponent<render::NeckViewComponent>();
  GameObject& cameraRig = child(root, "CameraRig");
  play.notesContainer = &child(root, "NotesContainer");

  play.engine = &child(root, "GameEngine").AddComponent<GameEngine>();
  play.engine->SetSceneObjects(*play.mastil, *play.notesContainer, cameraRig);

  play.frets =
      &child(root, "Frets").AddComponent<FretsSpawner>(kFretOffsetToCreate, kFretOffsetToDestroy);
  play.frets->SetScene(*play.notesContainer, kFret);

  play.checker = &child(root, "InputChecker").AddComponent<GameInputChecker>();

  for (int i = 0; i < 3; ++i) {
    play.buttons[static_cast<std::size_t>(i)] =
        &child(root, "Button" + std::to_string(i)).AddComponent<ButtonControllerScript>(i);
  }

  play.fretInput = &child(root, "FretInput").AddComponent<GameUIInput>();

  GameObject& hudObject = child(root, "GameHud");
  play.canvas = &hudObject.AddComponent<ui::CanvasComponent>("HudCanvas");
  play.hud = &hudObject.AddComponent<UIController>();

  play.host = &hudObject.AddComponent<GameSceneHost>();

  PlayFlowController::Timing timing;
  timing.countClipSeconds = CountdownAnimationController::kCountClipSeconds;
  play.flow = &hudObject.AddComponent<PlayFlowController>(timing);
  return play;
}

}  // namespace

void GameSceneRegistration::Build(Scene& scene, const std::vector<GameSceneExtension>& extensions) {
  const PlayParts play = MakePlay(scene);
  play.host->Attach(play.neckView, play.canvas, play.hud);

  auto& context = scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  context.AddInstaller<PlayContextInstaller>();
  auto& installer = context.AddInstaller<GameSceneInstaller>();
  installer.gameEngine = play.engine;
  installer.uiController = play.hud;
  installer.gameInputChecker = play.checker;
  installer.buttons = play.buttons;
  installer.notesContainer = play.notesContainer;
  installer.noteNormalPrefab = kNoteNormal;
  installer.noteLargePrefab = kNoteLarge;
  installer.noteConnectedPrefab = kNoteConnected;
  installer.mastil = play.mastil;
  installer.musicPlayer = play.musicPlayer;
  installer.fretsSpawner = play.frets;
  installer.gameUIInput = play.fretInput;
  installer.playFlow = play.flow;
  for (const auto& extension : extensions) extension(scene, context);
}

void GameSceneRegistration::Register(SceneManager& scenes,
                                     std::vector<GameSceneExtension> extensions) {
  scenes.RegisterScene(
      kSceneName, [extensions = std::move(extensions)](Scene& scene) { Build(scene, extensions); });
}

}  // namespace sqg
