/*
 * Plays through the wired game without a display, from the first scene to the screens a player
 * reaches by locked songs or by losing. Game sets up the container, the scenes and a private data
 * folder; the tests then change scenes through the SceneFlowManager or the screens' own handlers
 * and step the world until the expected scene exists. Loading takes many frames, so each scene
 * change is followed by a bounded wait before its objects are looked up. Both tests are skipped
 * when the song catalogue is absent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "app/wiring/GameScenes.hpp"
#include "app/wiring/ProjectInstaller.hpp"
#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Toggle.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/flow/SceneFlowManager.hpp"
#include "framework/session/Session.hpp"
#include "gameplay/results/ContinuePopupVideoAdController.hpp"
#include "gameplay/results/GameOverUIController.hpp"
#include "gameplay/scene/GameSceneRegistration.hpp"
#include "gameplay/scene/PlaySceneOffers.hpp"
#include "screens/rewards/StoreController.hpp"
#include "screens/social/OpenPopupSceneComponent.hpp"
#include "screens/social/SocialPopupController.hpp"
#include "screens/song_list/SongListControllerSQ1.hpp"
#include "screens/song_list/SongListControllerTemp.hpp"
#include "screens/song_list/SongTrackScript.hpp"
#include "screens/song_list/UnlockSongPopupController.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {
namespace {

// The game as the launcher wires it, headless, from the menu on.
class Game {
 public:
  // The paths and the project are bound before Install() runs the installers, and the scenes are
  // registered before a test loads the first one. Consent is answered by a launch extra, as no
  // test step gives it.
  explicit Game(const std::filesystem::path& dataDir)
      : paths(dataDir),
        world(std::make_unique<HeadlessPlatform>(60.0),
              LaunchExtras(std::map<std::string, std::string>{{"consent", "accept"}})),
        project(world) {
    // Setting SQG_VERBOSE to any value, even an empty one, keeps the log output.
    world.GetLog().SetQuiet(getenv("SQG_VERBOSE") == nullptr);
    project.Container().BindInstance(paths);
    project.Container().BindInstance(project);
    project.AddInstaller<ProjectInstaller>(ProjectSettings{"en", {}, dataDir});
    project.AddInstaller<ProjectSOInstaller>(ProjectInstaller::TracksFile(paths.ContentPath()));
    project.Install();
    GameScenes::Register(world, {0.2, {}});
    GameSceneRegistration::Register(world.Scenes(), {PlaySceneOffers::Extend});
  }
  // Steps at 60 frames a second of game time, so the default 20 seconds are at most 1200 steps,
  // however long they really take. It steps once before the first look, and a false result means
  // the time ran out.
  bool RunUntilLoaded(const std::string& scene, double seconds = 20.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      world.Step(1);
      if (world.Scenes().GetSceneByName(scene) != nullptr) return true;
    }
    return false;
  }
  // Resolves from the container of the framework scene, so that scene must be loaded first; the
  // tests wait for "Menu" before calling it. It throws because ASSERT macros cannot be used in a
  // function that returns a value.
  template <class T>
  T& Framework() {
    Scene* scene = world.Scenes().GetSceneByName("FrameworkScene");
    if (scene == nullptr) throw std::runtime_error("FrameworkScene not loaded");
    return project.ContainerOf(*scene)->Resolve<T>();
  }

  // The project is built over the world, so world must stay declared before it and is destroyed
  // after it.
  Paths paths;
  World world;
  di::ProjectContext project;
};

// The built-in catalogue is packed at build time (SQG_BUILD_CONTENT); a build
// without it has no songs to list.
bool BuiltInSongsPacked() {
  // Finds the tracks file but does not read it; whether it lists any songs is asserted in the
  // test.
  return std::filesystem::exists(
      ProjectInstaller::TracksFile(Paths(std::filesystem::path{}).ContentPath()));
}

TEST(GameFlow, TheMenuLeadsToTheSongListWhoseLockedSongsLeadToTheStoreAndBack) {
  if (!BuiltInSongsPacked()) GTEST_SKIP() << "built-in songs not packed in this build";
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("sqg-screens2-flow-" + std::to_string(::getpid()));
  // Starts from an empty folder, so the player has no coins or unlocked songs from an earlier run.
  // The inner block destroys the game before the folder is removed at the end.
  std::filesystem::remove_all(dataDir);
  {
    Game game(dataDir);
    game.world.Scenes().LoadSceneAsync(GameScenes::kFirstScene);
    ASSERT_TRUE(game.RunUntilLoaded("Menu"));
    game.Framework<SceneFlowManager>().ChangeScene("ModeSelection");
    ASSERT_TRUE(game.RunUntilLoaded("ModeSelection"));
    game.Framework<SceneFlowManager>().ChangeScene("ClassicMusicSelection");
    ASSERT_TRUE(game.RunUntilLoaded("ClassicMusicSelection"));
    game.world.Step(3);

    auto* list = game.world.FindObjectOfType<SongListControllerTemp>();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->Entries().empty());  // the shipped catalogue
    SongTrackScript* locked = nullptr;
    for (SongTrackScript* entry : list->Entries()) {
      if (entry->IsLocked()) locked = entry;
    }
    ASSERT_NE(locked, nullptr) << "the catalogue has songs to unlock";
    // Switching on a locked song's toggle brings up the unlock popup instead of choosing the song.
    locked->m_Toggle->SetIsOn(true);
    // The argument widens the search to inactive objects; visibility is then checked on its own.
    auto* unlock = game.world.FindObjectOfType<UnlockSongPopupController>(true);
    ASSERT_TRUE(unlock->IsVisible());
    unlock->btnUnlock_click();  // a new player has no coins
    ASSERT_TRUE(game.RunUntilLoaded("Store"));
    game.world.Step(2);
    // The store's social button opens the social popup beside it; closing
    // the popup releases its scene.
    game.world.FindObjectOfType<Actions::Buttons::OpenPopupSceneComponent>()->OnClick();
    ASSERT_TRUE(game.RunUntilLoaded("SocialPopup"));
    game.world.Step(2);
    game.world.FindObjectOfType<SocialPopupController>()->btnClose_Click();
    for (int i = 0; i < 300 && game.world.Scenes().GetSceneByName("SocialPopup") != nullptr; ++i)
      game.world.Step(1);
    EXPECT_EQ(game.world.Scenes().GetSceneByName("SocialPopup"), nullptr);
    ASSERT_NE(game.world.Scenes().GetSceneByName("Store"), nullptr);
    game.world.FindObjectOfType<StoreController>()->GoToLastMenu();
    // The old scene can outlast the request by some frames, so wait up to 600 steps, 10 seconds of
    // game time, for it to go before looking for the song list.
    for (int i = 0; i < 600 && game.world.Scenes().GetSceneByName("Store") != nullptr; ++i)
      game.world.Step(1);
    EXPECT_EQ(game.world.Scenes().GetSceneByName("Store"), nullptr);
    EXPECT_TRUE(game.RunUntilLoaded("ClassicMusicSelection"));
  }
  std::filesystem::remove_all(dataDir);
}

TEST(GameFlow, PickPlayLoseDeclineTheContinueAndComeBackFromGameOver) {
  if (!BuiltInSongsPacked()) GTEST_SKIP() << "built-in songs not packed in this build";
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("sqg-screens2-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  {
    Game game(dataDir);
    game.world.Scenes().LoadSceneAsync(GameScenes::kFirstScene);
    ASSERT_TRUE(game.RunUntilLoaded("Menu"));
    game.Framework<SceneFlowManager>().ChangeScene("ClassicMusicSelection");
    ASSERT_TRUE(game.RunUntilLoaded("ClassicMusicSelection"));
    game.world.Step(3);
    auto* list = game.world.FindObjectOfType<SongListControllerTemp>();
    SongTrackScript* ready = nullptr;
    for (SongTrackScript* entry : list->Entries()) {
      // Takes the first song that is unlocked and whose toggle can be used, since an entry may be
      // unlocked and still not be selectable.
      if (!entry->IsLocked() && entry->m_Toggle->interactable && ready == nullptr) ready = entry;
    }
    ASSERT_NE(ready, nullptr);
    ready->m_Toggle->SetIsOn(true);
    auto* screen = game.world.FindObjectOfType<SongListControllerSQ1>();
    // The music decodes on a worker thread: give it real time.
    for (int i = 0; i < 20000 && !screen->IsPlayEnabled(); ++i) {
      game.world.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(screen->IsPlayEnabled()) << "the preview loads";
    screen->BtnPlay_click();
    bool inGame = false;
    // The wait for the game scene also sleeps, for the same reason as the preview.
    for (int i = 0; i < 20000 && !inGame; ++i) {
      game.world.Step(1);
      inGame = game.world.Scenes().GetSceneByName("GameScene") != nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(inGame);

    // Nobody plays: the life meter empties and the continue is offered.
    ContinuePopupVideoAdController* offer = nullptr;
    // Allows 7200 frames, two minutes of game time. The popup may exist while inactive, long
    // before it is offered, so finding it is not enough: its countdown must be running.
    for (int i = 0; i < 60 * 120 && (offer == nullptr || !offer->IsCounting()); ++i) {
      game.world.Step(1);
      offer = game.world.FindObjectOfType<ContinuePopupVideoAdController>(true);
    }
    ASSERT_TRUE(offer != nullptr && offer->IsCounting());
    // Declining ends the run and leads to the game over screen, whose menu button must return to
    // the song list the song was picked from.
    offer->btnNo_Click();
    ASSERT_TRUE(game.RunUntilLoaded("GameOver"));
    game.world.Step(2);
    game.world.FindObjectOfType<GameOverUIController>()->OnMenuButtonPressed();
    for (int i = 0; i < 600 && game.world.Scenes().GetSceneByName("GameOver") != nullptr; ++i)
      game.world.Step(1);
    EXPECT_TRUE(game.RunUntilLoaded("ClassicMusicSelection"));
  }
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace sqg
