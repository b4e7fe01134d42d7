/*
 * Draws one named screen by running the game without a display until that screen is loaded. Render
 * sets up a world, installs the project and starts the first scene, then steps frames and, for
 * screens beyond the menu, asks the menu's flow manager for the target. Once the texts have
 * settled, the registered drawables are drawn to the caller's device. A screen not reached within
 * its frame limit ends in an exception.
 */
#include "framework/scenes/flow/ScreenShots.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include <unistd.h>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/render/IDrawable.hpp"
#include "engine/ui/EventSystem.hpp"
#include "framework/scenes/flow/GameScenes.hpp"
#include "framework/scenes/flow/ProjectInstaller.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "screens/menu/MenuUIController.hpp"

namespace sqg {

namespace {

// Steps before it looks, so even a scene that is already loaded costs one frame.
bool RunUntilLoaded(World& world, const std::string& scene, int frames) {
  for (int i = 0; i < frames; ++i) {
    world.Step(1);
    if (world.Scenes().GetSceneByName(scene) != nullptr) return true;
  }
  return false;
}

// A data folder of its own, removed afterwards: pictures never touch the
// player's save.
struct ScratchFolder {
  // The process id keeps runs in parallel processes from sharing a folder; the constructor clears
  // what an earlier run with the same id may have left.
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("sqg-shot-" + std::to_string(::getpid()));
  ScratchFolder() { std::filesystem::remove_all(path); }
  ~ScratchFolder() {
    std::error_code error;
    // The error_code overload reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path, error);
  }
};

}  // namespace

const std::vector<std::string>& ScreenShots::Screens() {
  static const std::vector<std::string> screens{"LoadingFirstTime", "Menu", "Settings", "ModeSelection",
                                                "ClassicMusicSelection", "LevelWon", "GameOver", "Store"};
  return screens;
}

bool ScreenShots::Handles(const std::string& scene) {
  return std::find(Screens().begin(), Screens().end(), scene) != Screens().end();
}

void ScreenShots::Render(const std::string& scene, const std::string& lang, render::IRenderDevice& device,
                         render::RenderQueue& queue, render::TextureCache& textures) {
  // Locals are destroyed in reverse order, so the project and world go first, then the objects
  // bound below, and the folder is removed last.
  ScratchFolder scratch;
  Paths paths(scratch.path);
  render::DrawRegistry drawables;
  ui::EventSystem events;
  World world(std::make_unique<HeadlessPlatform>(60.0),
              LaunchExtras(std::map<std::string, std::string>{{"consent", "accept"}}));
  world.GetLog().SetQuiet(true);
  di::ProjectContext project(world);
  project.Container().BindInstance(paths);
  project.Container().BindInstance(drawables);
  project.Container().BindInstance(events);
  project.Container().BindInstance(project);  // popup scenes load through it
  project.AddInstaller<ProjectInstaller>(ProjectSettings{lang, {}, scratch.path});
  project.AddInstaller<ProjectSOInstaller>(ProjectInstaller::TracksFile(paths.ContentPath()));
  project.Install();
  GameScenes::Register(world, {0.1, {}});
  // An empty scene stands in when none is registered under this name, so the request has something
  // to load.
  if (!world.Scenes().IsRegistered("ClassicMusicSelection")) world.Scenes().RegisterScene("ClassicMusicSelection", [](Scene&) {});
  world.Scenes().LoadSceneAsync(GameScenes::kFirstScene);

  constexpr int kStartUpFrames = 60 * 20;
  // This screen comes up during start-up, so it is caught on the way instead of being requested
  // from the menu.
  if (scene == "LoadingFirstTime") {
    if (!RunUntilLoaded(world, scene, kStartUpFrames)) throw std::runtime_error("LoadingFirstTime not reached");
  } else {
    if (!RunUntilLoaded(world, "Menu", kStartUpFrames)) throw std::runtime_error("Menu not reached");
    if (scene != "Menu") {
      world.Step(2);
      auto* menu = world.FindObjectOfType<MenuUIController>();
      if (menu == nullptr || menu->SceneFlowManager() == nullptr) throw std::runtime_error("no menu");
      menu->SceneFlowManager()->ChangeScene(scene);
      if (!RunUntilLoaded(world, scene, 60 * 5)) throw std::runtime_error(scene + " not reached");
    }
  }
  // Texts are localized when their components start.
  world.Step(3);
  render::DrawContext context{device, queue, textures};
  drawables.DrawAll(context);
}

}  // namespace sqg
