#include "app/GameLauncher.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/wiring/GameScenes.hpp"
#include "app/wiring/ProjectInstaller.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/backend/headless/audio/NullAudioDevice.hpp"
#include "engine/backend/sdl/SdlAudioDevice.hpp"
#include "engine/backend/sdl/SdlPlatform.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/prefs/AtomicFile.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiInputRouter.hpp"
#include "framework/config/ConfigLoader.hpp"
#include "framework/content/CatalogueCache.hpp"
#include "gameplay/scene/GameSceneRegistration.hpp"
#include "gameplay/scene/PlaySceneOffers.hpp"
#include "screens/menu/GraphicsSettingsController.hpp"
#include "songs/catalogue/SongDataBase.hpp"

namespace sqg::app {

namespace {

constexpr const char* kStartScene = GameScenes::kFirstScene;

LaunchExtras ParseExtras(const std::vector<std::string>& pairs) {
  LaunchExtras extras;
  for (const auto& text : pairs) {
    auto [key, value] = LaunchExtras::ParsePair(text);
    extras.Set(key, value);
  }
  return extras;
}

// The window when asked for and available; a machine without a display
// degrades to the headless platform with a log line instead of failing.
std::unique_ptr<IPlatform> MakePlatform(const GameOptions& options, render::DrawRegistry& drawables,
                                        std::string& fallbackReason) {
  if (!options.headless) {
    try {
      SdlPlatform::Options window;
      window.targetFrameRate = options.fps;
      return std::make_unique<SdlPlatform>(window, &drawables);
    } catch (const std::runtime_error& e) {
      fallbackReason = e.what();
    }
  }
  return std::make_unique<HeadlessPlatform>(options.fps);
}

// The song catalogue beside the content: read from a local source in place.
// A server's catalogues are kept in the data folder, so a start without the
// server still knows the songs it saw last. Nothing is fetched here: the
// content system fetches them in the background, and on a first start (no
// copy kept) the songs arrive with that fetch.
std::filesystem::path TracksFileFor(const std::string& source, const Paths& paths) {
  if (source.empty()) return ProjectInstaller::TracksFile(paths.ContentPath());
  if (!CatalogueCache::IsRemote(source)) {
    const std::string folder = source.starts_with("file://") ? source.substr(7) : source;
    return std::filesystem::path(folder) / SongDataBase::kFileName;
  }
  return ProjectInstaller::ServerCatalogues(paths.PersistentDataPath())
      ->PathOf(SongDataBase::kFileName);
}

}  // namespace

void AddGameOptions(CLI::App& root, GameOptions& options) {
  root.add_flag("--headless", options.headless, "Run without a window on a virtual clock");
  root.add_option("--frames", options.frames, "Frames to run (default: until quit)")
      ->check(CLI::PositiveNumber);
  root.add_option("--fps", options.fps, "Frame rate of the headless clock (1 to 1000)")
      ->check(CLI::Range(1.0, 1000.0));
  root.add_option("--data-dir", options.dataDir, "Folder for the save file and downloads");
  root.add_option("--extra", options.extras,
                  "Launch extra KEY=VALUE (repeatable), e.g. testing=true")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  root.add_option("--config", options.configFile, "Game configuration file");
  root.add_option("--content-source", options.contentSource,
                  "Content folder or address (file://, http(s)://) instead of this build's packs");
  root.add_option("--lang", options.lang, "Language code");
}

int RunGame(const GameOptions& options) {
  LaunchExtras extras;
  try {
    extras = ParseExtras(options.extras);
  } catch (const std::invalid_argument& e) {
    std::cerr << e.what() << "\n";
    throw CLI::RuntimeError(2);
  }
  // A configuration file with a fault is the user's to mend: one line naming
  // the file and the key, before any window opens or any data is written.
  if (!options.configFile.empty()) {
    try {
      (void)ConfigLoader::LoadShipped(options.configFile);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      throw CLI::RuntimeError(2);
    }
  }
  Paths paths(options.dataDir, options.contentDir);
  paths.PersistentDataPath();
  // Before anything is read or written there: a second game on the same
  // folder stops here, touching nothing.
  const DataFolderLock lock(paths.PersistentDataPath());
  if (!lock.Held()) {
    std::cerr << "sqguitar: " << lock.Problem()
              << "; not starting a second game on the same data folder\n";
    return kExitDataFolderInUse;
  }
  // With the lock held nobody else writes here: temporary files are what
  // writers killed mid-write left behind.
  AtomicFile::RemoveStaleTemporaries(paths.PersistentDataPath());

  std::string fallbackReason;
  // Everything that draws registers here; the window draws it after each frame.
  // It outlives the platform that holds a pointer to it.
  render::DrawRegistry drawables;
  World world(MakePlatform(options, drawables, fallbackReason), std::move(extras));
  // Pointer events reach the widgets of every canvas through one event system.
  ui::EventSystem uiEvents;
  ui::UiInputRouter uiRouter(world.GetInput(), uiEvents);
  world.GetLog().WriteToFile((paths.PersistentDataPath() / "sqguitar.log").string());
  if (!fallbackReason.empty())
    world.GetLog().Warning("No window (" + fallbackReason + "); running headless");

  // A window gets real sound; headless runs mix into nothing on the frame clock.
  const bool windowed = world.Platform().Name() != "headless";
  AudioSystem audio(world, [windowed](AudioMixer& mixer) -> std::unique_ptr<IAudioDevice> {
    if (windowed) return SdlAudioDevice::OpenOrFallback(mixer);
    return std::make_unique<NullAudioDevice>(mixer, 512, NullAudioDevice::kMusicRate);
  });

  di::ProjectContext project(world);
  project.Container().BindInstance(paths);
  project.Container().BindInstance(audio);
  project.Container().BindInstance(audio.Mixer());
  project.Container().BindInstance(drawables);
  project.Container().BindInstance(uiEvents);
  // Popup scenes get extra bindings through the project context itself.
  project.Container().BindInstance(project);
  project.AddInstaller<ProjectInstaller>(
      ProjectSettings{options.lang, options.contentSource, paths.PersistentDataPath()});
  project.AddInstaller<ProjectSOInstaller>(TracksFileFor(options.contentSource, paths));
  // The effects setting chooses between vertical sync and a 45 fps cap.
  if (auto* window = dynamic_cast<SdlPlatform*>(&world.Platform())) {
    // Typing reaches the focused text field, and the wheel the list under the mouse.
    window->SetTextInputListener([&uiEvents](std::string_view text) { uiEvents.TextInput(text); });
    window->SetTextEditListener([&uiEvents](std::string_view key) { uiEvents.KeyName(key); });
    window->SetWheelListener([&uiEvents](float x, float y, float notches) {
      uiEvents.Scroll({x, y}, notches);
    });
    uiEvents.SetTextFocusListener([window](bool typing) { window->SetTextInputActive(typing); });
    GraphicsSettingsController::SetApplier(
        [window](const GraphicsSettingsController::Settings& settings) {
          window->SetVsync(settings.vSyncCount > 0);
          if (settings.vSyncCount == 0) window->SetTargetFrameRate(settings.targetFrameRate);
        });
  }
  project.Install();

  GameScenes::Register(world, {1.0, options.configFile});
  GameSceneRegistration::Register(world.Scenes(), {PlaySceneOffers::Extend});
  if (options.beforeStart) options.beforeStart(world, project);
  world.Scenes().LoadSceneAsync(kStartScene);
  const std::int64_t ran = options.drive ? options.drive(world) : world.Run(options.frames);
  world.GetLog().Info("Ran " + std::to_string(ran) + " frames");
  return 0;
}

}  // namespace sqg::app
