#include "gameplay/scene/PlaySceneShot.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/render/IRenderDevice.hpp"
#include "engine/render/NeckViewComponent.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/ui/EventSystem.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/scene/GameSceneRegistration.hpp"
#include "gameplay/scene/PlayAloneServices.hpp"
#include "gameplay/scene/PlaySimulator.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "songs/audio/MusicPlayer.hpp"

namespace sqg {

// The chart is written as JSON and read back through ChartLoader, so it takes the same road as a
// chart given as text. In the links, 0 means no note: 6 leads to 7, 7 leads to 8 with parent 6,
// and 8 ends the chain.
std::shared_ptr<TrackLevelVersion> PlaySceneShot::DemoChart() {
  nlohmann::json notes = nlohmann::json::array();
  auto add = [&notes](int id, int string, double time, const char* type, double duration = 0.0,
                      int to = 0, int parent = 0, const char* attribute = "None") {
    notes.push_back({{"id", id},
                     {"stringPos", string},
                     {"time", time},
                     {"type", type},
                     {"duration", duration},
                     {"attribute", attribute},
                     {"noteIdTo", to},
                     {"noteParentId", parent}});
  };
  add(1, 0, 1.5, "NoteNormal");
  add(2, 1, 1.8, "NoteStar");
  // Held from 2.0 to 3.2 on string 2. The notes during that time use strings 0 and 1, and string 2
  // is next needed at 3.3.
  add(3, 2, 2.0, "NoteLarge", 1.2, 0, 0, "Fire");
  add(4, 0, 2.3, "NoteNormal");
  add(5, 1, 2.6, "NoteNormal");
  add(6, 0, 2.9, "NoteConnected", 0.0, 7);
  add(7, 1, 3.1, "NoteNode", 0.0, 8, 6);
  add(8, 2, 3.3, "NoteNode", 0.0, 0, 7);
  add(9, 1, 3.6, "NoteStar");
  add(10, 0, 3.9, "NoteLarge", 0.8);
  add(11, 2, 4.2, "NoteNormal");
  add(12, 1, 4.5, "NoteNormal");
  add(13, 2, 4.8, "NoteStar");
  add(14, 0, 5.1, "NoteStar");
  const nlohmann::json chart{{"versionName", "HardDifficulty"}, {"notes", notes}};
  return std::make_shared<TrackLevelVersion>(ChartLoader().Parse(chart.dump()));
}

int PlaySceneShot::Render(const Options& options, render::IRenderDevice& device,
                          render::RenderQueue& queue, render::TextureCache& textures) {
  Configurator config(ConfigLoader::LoadShipped());
  config.SetInfiniteLife(true);
  SessionData session;
  session.InitValues();
  session.trackLevelVersion = options.chart ? options.chart : DemoChart();
  // A copy, because the options are const and the container is given a changeable object.
  PlaySettings settings = options.settings;
  // For the demo chart the last note is at 5.1 s, so the limit is about 7.1 s.
  const double end = PlaySimulator::ChartEnd(*session.trackLevelVersion) + 2.0;
  if (options.at > end)
    throw std::runtime_error("--at is past the end of the song (" + std::to_string(end) + " s)");

  // These objects are declared outside the block below so that they outlive the project context
  // whose container refers to them.
  render::DrawRegistry drawables;
  ui::EventSystem events;
  World world(std::make_unique<HeadlessPlatform>(60.0));
  int score = 0;
  {
    di::ProjectContext project(world);
    project.Container().Bind<IGameConfig>().FromInstance(config);
    project.Container().BindInstance(session);
    project.Container().BindInstance(settings);
    project.Container().BindInstance(drawables);
    project.Container().BindInstance(events);
    // Must come before BindMissing, which would otherwise fill the place with the quiet
    // localization.
    if (options.localization != nullptr)
      project.Container().Bind<ILocalizationManager>().FromInstance(*options.localization);
    PlayAloneServices::BindMissing(project.Container());
    project.Install();
    GameSceneRegistration::Register(world.Scenes());
    world.Scenes().LoadSceneAsync(GameSceneRegistration::kSceneName);
    // The load is asynchronous, so the world gets two frames to finish it. The checks that follow
    // throw if the scene or its built host is still not there.
    world.Step(2);
    Scene* scene = world.Scenes().GetSceneByName(GameSceneRegistration::kSceneName);
    auto* host = scene != nullptr ? scene->FindObjectOfType<GameSceneHost>() : nullptr;
    if (host == nullptr || !host->IsBuilt())
      throw std::runtime_error("the play scene did not load");
    GameScene& play = host->Scene();
    if (options.attachPlayer) options.attachPlayer(play);
    // A first draw makes the neck's view, so that the fret buttons' areas fit it.
    queue.Begin();
    render::DrawContext context{device, queue, textures};
    drawables.DrawAll(context);
    // A limit for a track clock that stands still or stops early: 10 s of frames beyond the end,
    // at the platform's 60 per second.
    const int maxFrames = static_cast<int>((end + 10.0) * 60.0);
    for (int i = 0; i < maxFrames && play.GetMusicPlayer().time() < options.at; ++i) {
      world.Step(1);
      // Asked straight after the step, before the loop's condition reads the play again: that
      // reference comes from the scene, which may just have been unloaded.
      if (world.Scenes().GetSceneByName(GameSceneRegistration::kSceneName) == nullptr)
        throw std::runtime_error("the play ended before --at");
    }
    // The loop also stops when the frames run out, and this tells that case from having reached
    // the time.
    if (play.GetMusicPlayer().time() < options.at)
      throw std::runtime_error("the play ended before --at");
    // Read before the pause and the shutdown, while the play is still there to ask.
    score = play.Score().GetScore();
    if (options.paused && UIController::Instance != nullptr) {
      UIController::Instance->Pause();
      world.Step(1);
    }
    // Changes just the neck view's frame data, after the last step. The play's own mode and the
    // score already read stay as they were.
    if (options.forceSpecialMode) {
      if (auto* neck = scene->FindObjectOfType<render::NeckViewComponent>())
        neck->Frame().specialMode = true;
    }
    if (options.beforeDraw) options.beforeDraw(world, events);
    queue.Begin();
    drawables.DrawAll(context);
    queue.Flush(device);
    // The scene gives its layers back as it goes: nothing queued may name them.
    queue.Begin();
    if (options.afterDraw) options.afterDraw(world, events);
    // Called inside the block, so the scene is taken down while the project context and its
    // bindings still exist.
    world.Shutdown();
  }
  return score;
}

}  // namespace sqg
