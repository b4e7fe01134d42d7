/*
 * Sets up the play scene in two stages. Build creates the neck, the HUD object and the context
 * object, and gives the host its views. The installer it adds then takes settings, session data
 * and services from the container, has the host build the play and binds the resulting parts. The
 * host and the HUD controller are shared by both stages, so they must exist before the installer
 * is added. Extensions come last and can rely on all of these objects.
 */
#include "gameplay/hud/GameSceneRegistration.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/SceneContext.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/save/ISaveData.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "framework/session/Session.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/engine/MusicPlayer.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"

namespace sqg {

namespace {

// A song that starts is reported to analytics and counted: the saved play
// counter (which ad pacing reads) and the session's songs started.
std::function<void()> LevelStartReport(IAnalyticsManager* analytics, ISaveData* saveData, SessionData* session) {
  // The raw pointers are captured by value, so the services must outlive the callback. A null one
  // only skips its own step.
  return [analytics, saveData, session] {
    if (analytics != nullptr) analytics->LogStartLevel();
    if (saveData != nullptr) {
      // The counter goes up before Save, so the written record already includes this start.
      saveData->PlayerValues().playCounter += 1;
      saveData->Save();
    }
    if (session != nullptr) session->songsStartedOnSession += 1;
  };
}

// Builds the play from the framework's services and binds its parts in the
// scene's container.
class GameSceneBindings : public di::Installer {
 public:
  // Keeps references only: both components must still exist when the bindings are installed.
  GameSceneBindings(GameSceneHost& host, UIController& hud) : m_host(host), m_hud(hud) {}

  void InstallBindings() override {
    di::DiContainer& container = Container();
    // With neither fixed settings nor save data bound, the defaults of PlaySettings stand.
    PlaySettings settings;
    if (auto* fixed = container.TryResolve<PlaySettings>()) {
      // A tool's own settings (screenshots) win over the saved ones.
      settings = *fixed;
    } else if (auto* saveData = container.TryResolve<ISaveData>()) {
      const PlayerValues& values = saveData->PlayerValues();
      settings.speedSlider = values.speedSlider;
      settings.effectsEnabled = values.effectsEnabled;
      settings.skin = values.skynSelected;
    }
    // The framework's session component; a bare record where a tool or test runs the scene alone.
    auto* session = container.TryResolve<Session>();
    // May end up null when neither form is bound; the start report then leaves out the session
    // count.
    SessionData* data = session != nullptr ? &session->Data() : container.TryResolve<SessionData>();
    m_host.SetOnLevelStart(LevelStartReport(container.TryResolve<IAnalyticsManager>(),
                                            container.TryResolve<ISaveData>(), data));
    // The start callback is already set at this point, so a start raised during Build would be
    // reported too.
    m_host.Build(container.TryResolve<IGameConfig>(), data, settings);

    // Must follow Build: the parts bound below belong to the play that the host has built.
    GameScene& scene = m_host.Scene();
    container.BindInstance(scene);
    container.BindInstance(scene.Engine());
    container.BindInstance(scene.Flow());
    container.BindInstance(scene.InputChecker());
    container.BindInstance(scene.UIInput());
    container.BindInstance(scene.SpecialMode());
    container.BindInstance(scene.GetMusicPlayer());
    container.BindInstance(m_hud);
    container.BindInstance(m_host);
  }

 private:
  GameSceneHost& m_host;
  UIController& m_hud;
};

}  // namespace

void GameSceneRegistration::Register(SceneManager& scenes, std::vector<GameSceneExtension> extensions) {
  // The stored builder owns the list and only reads it, so the same extensions apply each time the
  // scene is built.
  scenes.RegisterScene(kSceneName, [extensions = std::move(extensions)](Scene& scene) { Build(scene, extensions); });
}

void GameSceneRegistration::Build(Scene& scene, const std::vector<GameSceneExtension>& extensions) {
  auto& neck = scene.CreateGameObject("Neck").AddComponent<render::NeckViewComponent>();
  GameObject& hudObject = scene.CreateGameObject("GameHud");
  auto& canvas = hudObject.AddComponent<ui::CanvasComponent>("HudCanvas");
  auto& hud = hudObject.AddComponent<UIController>();
  auto& host = hudObject.AddComponent<GameSceneHost>();
  host.Attach(&neck, &canvas, &hud);
  auto& context = scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
  context.AddInstaller<GameSceneBindings>(host, hud);
  // Run in list order, so installers they add come after GameSceneBindings.
  for (const auto& extension : extensions) extension(scene, context);
}

}  // namespace sqg
