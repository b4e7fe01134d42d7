/*
 * Runs the real play scene in a headless world at 60 frames per second and checks what the player
 * sees and can do between the count-in and the end screen. Load fills the project container,
 * registers the scenes and steps until the host and its HUD exist, so a test adds its own bindings
 * or flags first and calls Load before using either pointer. After that the world moves on only
 * through world.Step, and key events wait in the platform until a step delivers them. The two end
 * screens are stub scenes that just count their loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/hud/UIController.hpp"
#include "gameplay/input/ButtonControllerScript.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scene/GameSceneRegistration.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

using State = GameEngine::GameState;

// Taps on the middle string, one every `gap` seconds from 2 s on.
std::shared_ptr<TrackLevelVersion> Chart(int notes, double gap) {
  // The chart is written out as text and parsed again, so the notes take the loader's own route.
  // Chart(4, 1.0) gives notes at 2, 3, 4 and 5 s. Ids start at 1 while the link fields hold 0, so
  // no note is chained to another, and the zero duration means there are no holds.
  nlohmann::json chart{{"versionName", "HardDifficulty"}, {"notes", nlohmann::json::array()}};
  for (int i = 0; i < notes; ++i) {
    chart["notes"].push_back({{"id", i + 1},
                              {"stringPos", 1},
                              {"time", 2.0 + gap * i},
                              {"type", "NoteNormal"},
                              {"duration", 0},
                              {"attribute", "None"},
                              {"noteIdTo", 0},
                              {"noteParentId", 0}});
  }
  return std::make_shared<TrackLevelVersion>(ChartLoader().Parse(chart.dump()));
}

// The play scene loaded alone in a headless world, the way the launcher
// registers it, with a session record standing in for the framework's.
class GameSceneHostTest : public ::testing::Test {
 protected:
  // Bindings must be in place before Install and before the scene loads, since the scene is built
  // from them. The function returns void because the ASSERT macros need that; when one fails it
  // leaves Load, not the test that called it.
  void Load(std::shared_ptr<TrackLevelVersion> chart) {
    session.trackLevelVersion = std::move(chart);
    project.Container().BindInstance(session);
    project.Container().BindInstance(events);
    // Read once here, so a test that wants the run-wide player sets the flag before calling Load.
    if (keptMusicPlayer) {
      project.Container()
          .Bind<MusicPlayer>()
          .FromNewComponentOnNewGameObject()
          .AsSingle()
          .NonLazy();
    }
    project.AddInstaller<testing::StandInServicesInstaller>();
    project.Install();
    GameSceneRegistration::Register(world.Scenes());
    world.Scenes().RegisterScene("LevelWon", [this](Scene&) { ++levelWonLoads; });
    world.Scenes().RegisterScene("GameOver", [this](Scene&) { ++gameOverLoads; });
    world.Scenes().LoadSceneAsync(GameSceneRegistration::kSceneName);
    // The load is carried out while the world steps. These two frames already belong to the
    // count-in, which is why the first test measures from 42 frames and not from its own 40.
    world.Step(2);
    hud = UIController::Instance;
    ASSERT_NE(hud, nullptr);
    host = world.Scenes().GetSceneByName("GameScene")->FindObjectOfType<GameSceneHost>();
    ASSERT_NE(host, nullptr);
  }
  // Runs frames until the engine is in `state`; returns the seconds it took.
  double RunUntil(State state, double limit = 10.0) {
    // Adds a sixtieth per frame to match the platform's 60 Hz. It returns 0 when the state already
    // holds, and on a timeout it returns about `limit` without failing, so the caller's next check
    // has to notice.
    double t = 0.0;
    while (Engine().ActualState() != state && t < limit) {
      world.Step(1);
      t += 1.0 / 60.0;
    }
    return t;
  }
  void Key(KeyCode code, bool down) { platform->PushEvent(KeyEvent{code, down}); }
  // Taps the middle string as each of its notes comes, until a hit shows the combo banner.
  void PlayUntilTheBannerShows() {
    // Gives up after 360 frames, or 6 s, which leaves room for the first note at 2 s.
    for (int i = 0; i < 6 * 60 && hud->ComboText().GetText().empty(); ++i) {
      // A frame lasts about 0.017 s, less than either 0.02 s margin, so stepping cannot jump over
      // a note. The narrow margins also keep the hit close enough to be graded perfect, which the
      // language test relies on.
      if (!host->Scene()
               .Spawner()
               .GetNoteBetweenTime(host->Scene().GetMusicPlayer().time(), 1, 0.02F, 0.02F)
               .empty()) {
        host->Scene().UIInput().ButtonPressDown(1);
        host->Scene().UIInput().ButtonPressUp(1);
      }
      world.Step(1);
    }
  }
  GameEngine& Engine() { return host->Scene().Engine(); }

  // The world owns the platform through the unique_ptr below; this plain pointer is kept only to
  // push events. It has to be declared before the world, because members are initialised in order
  // and the world's initialiser reads it.
  HeadlessPlatform* platform = new HeadlessPlatform(60.0);
  // Declared first, so it outlives the canvases that the world's shutdown disables.
  ui::EventSystem events;
  World world{std::unique_ptr<IPlatform>(platform)};
  di::ProjectContext project{world};
  SessionData session;
  UIController* hud = nullptr;
  GameSceneHost* host = nullptr;
  int levelWonLoads = 0;
  int gameOverLoads = 0;
  bool keptMusicPlayer = false;
};

TEST_F(GameSceneHostTest, CountsInThenPlaysAndKeysPlayTheStrings) {
  Load(Chart(4, 1.0));
  EXPECT_EQ(Engine().ActualState(), State::INIT_COUNTING);
  EXPECT_FALSE(hud->CountdownText().IsActiveSelf()) << "half a second passes before the count";
  // With the two frames of Load this makes 42 frames, or 0.7 s: past the half-second wait and
  // still inside the first number, which lasts until 1.1 s.
  world.Step(40);
  EXPECT_TRUE(hud->CountdownText().IsActiveSelf());
  EXPECT_EQ(hud->CountdownText().GetText(), "<b>3</b>");
  // 0.5 s wait and three numbers of 1.2 × 0.5 s: play starts 2.3 s after the start.
  const double counted = RunUntil(State::PLAYING);
  EXPECT_NEAR(counted + 42.0 / 60.0, 2.3, 0.05);
  EXPECT_FALSE(hud->CountdownText().IsActiveSelf());
  EXPECT_NEAR(hud->ManiaSlider().CurrentValue(), 1.0F, 1e-4)
      << "the count-in filled the life meter";

  // Number keys count from 1 and buttons from 0, so Alpha2 is the middle string, Button(1).
  Key(KeyCode::Alpha2, true);
  world.Step(2);
  EXPECT_TRUE(host->Scene().Button(1).IsPressed());
  EXPECT_FALSE(host->Scene().Button(0).IsPressed());
  Key(KeyCode::Alpha2, false);
  world.Step(2);
  EXPECT_FALSE(host->Scene().Button(1).IsPressed());
}

// Fingers on the fret areas, laid out as before the neck's first draw: one
// column per string over the lower part of a 1080×1920 screen.
TEST_F(GameSceneHostTest, FingersPressTheirStringsAndSlidingOffReleases) {
  Load(Chart(6, 1.0));
  ui::Canvas& canvas = world.Scenes()
                           .GetSceneByName("GameScene")
                           ->FindObjectOfType<ui::CanvasComponent>()
                           ->GetCanvas();
  // Size and layout are set by hand so that the finger positions are known: 1080 split in three
  // gives columns 360 wide, with centres at 180, 540 and 900 for strings 0, 1 and 2.
  canvas.SetScreenSize(1080.0F, 1920.0F);
  canvas.Layout();
  RunUntil(State::PLAYING);
  auto finger = [&](int id, float x, PointerPhase phase) {
    events.HandleEvent(PointerEvent{id, Vector2{x, 200.0F}, phase}, 1920.0F);
  };
  finger(0, 540.0F, PointerPhase::Down);
  finger(1, 180.0F, PointerPhase::Down);
  EXPECT_TRUE(host->Scene().Button(1).IsPressed());
  EXPECT_TRUE(host->Scene().Button(0).IsPressed());
  // Finger 0 goes from the middle column to the right one, while finger 1 stays on the left string
  // until its own Up.
  finger(0, 900.0F, PointerPhase::Move);
  EXPECT_FALSE(host->Scene().Button(1).IsPressed()) << "sliding off a string releases it";
  EXPECT_FALSE(host->Scene().Button(2).IsPressed()) << "sliding on presses only onto a chain";
  finger(0, 900.0F, PointerPhase::Up);
  finger(1, 180.0F, PointerPhase::Up);
  EXPECT_FALSE(host->Scene().Button(0).IsPressed());
}

TEST_F(GameSceneHostTest, BackKeyPausesAndLeavingThePanelCountsInAgain) {
  Load(Chart(6, 1.0));
  RunUntil(State::PLAYING);
  PlayUntilTheBannerShows();
  ASSERT_TRUE(hud->ComboText().IsActiveSelf());
  Key(KeyCode::Escape, true);
  world.Step(2);
  EXPECT_EQ(Engine().ActualState(), State::PAUSED);
  EXPECT_TRUE(hud->PausePanel().IsActiveSelf());
  EXPECT_FALSE(hud->ComboText().IsActiveSelf()) << "the panel's title is where the banner was";
  const float frozen = host->Scene().GetMusicPlayer().time();
  world.Step(30);
  EXPECT_FLOAT_EQ(host->Scene().GetMusicPlayer().time(), frozen);

  // The key goes up before it goes down again, so the second Down is a new press and not a key
  // still held from the pause.
  Key(KeyCode::Escape, false);
  Key(KeyCode::Escape, true);
  world.Step(2);
  EXPECT_FALSE(hud->PausePanel().IsActiveSelf());
  EXPECT_TRUE(hud->CountdownText().IsActiveSelf());
  EXPECT_FALSE(hud->ComboText().IsActiveSelf()) << "the count-in stands in the banner's place";
  EXPECT_EQ(Engine().ActualState(), State::PAUSED) << "play resumes only after the count-in";
  // Resuming skips the half-second wait of the first start: three numbers of 0.6 s make 1.8 s. The
  // two frames already stepped, about 0.03 s, fit in the tolerance.
  EXPECT_NEAR(RunUntil(State::PLAYING), 1.8, 0.05);
  world.Step(1);
  EXPECT_TRUE(hud->ComboText().IsActiveSelf());
}

// A language whose files know only some of the HUD's words.
class GermanHud final : public ILocalizationManager {
 public:
  std::string GetLocalizedValue(const std::string& key) const override {
    if (key == "Resume") return "Weiter";
    if (key == "ComboPerfect") return "PERFEKT";
    // Any other key has no text here, and the test below expects the HUD's English word in that
    // case.
    return {};
  }
  std::string GetLanguage() const override { return "de"; }
  void SetFont(ui::Text&) override {}
};

TEST_F(GameSceneHostTest, TheHudSpeaksThePlayersLanguageAndEnglishWhereAWordIsMissing) {
  GermanHud german;
  // Bound before Load, because the button labels are already checked right after it.
  project.Container().Bind<ILocalizationManager>().FromInstance(german);
  Load(Chart(6, 1.0));
  const auto label = [&](const char* button) {
    // The cast is unchecked and holds only as long as each button's "Label" child is a ui::Text.
    return static_cast<ui::Text*>(hud->PausePanel().Find(button)->Find("Label"))->GetText();
  };
  EXPECT_EQ(label("btnResume"), "<b>Weiter</b>");
  EXPECT_EQ(label("btnMenu"), "<b>Menu</b>");

  RunUntil(State::PLAYING);
  PlayUntilTheBannerShows();
  EXPECT_EQ(hud->ComboText().GetText(), "PERFEKT");
}

TEST_F(GameSceneHostTest, WonSongOpensLevelWonOnce) {
  Load(Chart(2, 0.5));
  // Nobody plays, so both notes are missed, yet two misses do not empty the life and the song
  // still counts as won. The 12 s limit covers the 2.3 s count-in and notes at 2 and 2.5 s.
  for (int i = 0; i < 60 * 12 && world.Scenes().GetSceneByName("LevelWon") == nullptr; ++i)
    world.Step(1);
  ASSERT_NE(world.Scenes().GetSceneByName("LevelWon"), nullptr);
  // A further second gives a repeated load the time to show up in the counter.
  world.Step(60);
  EXPECT_EQ(levelWonLoads, 1);
  EXPECT_EQ(world.Scenes().GetSceneByName("GameScene"), nullptr) << "the play scene is released";
  EXPECT_EQ(UIController::Instance, nullptr);
}

// The game keeps one player for the whole run: the play's clock is that one,
// the scene's own stays unused, and the player is stopped, not gone, after
// the scene.
TEST_F(GameSceneHostTest, TheRunsMusicPlayerIsThePlaysClockAndOutlivesTheScene) {
  keptMusicPlayer = true;
  Load(Chart(2, 0.5));
  MusicPlayer* kept = project.Container().TryResolve<MusicPlayer>();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(&host->Scene().GetMusicPlayer(), kept);
  Scene* play = world.Scenes().GetSceneByName("GameScene");
  // The `true` asks for inactive objects as well; without it the scene's own player, which is
  // switched off, would not be found.
  auto players = play->FindObjectsOfType<MusicPlayer>(true);
  ASSERT_EQ(players.size(), 1U);
  EXPECT_FALSE(players[0]->GetGameObject().ActiveInHierarchy());
  RunUntil(State::PLAYING);
  world.Step(30);
  // The clock is one frame behind the 30 steps, so about 0.483 s is expected. The 0.02 s tolerance
  // is slightly more than a frame.
  EXPECT_NEAR(kept->time(), 29.0 / 60.0, 0.02);
  for (int i = 0; i < 60 * 12 && world.Scenes().GetSceneByName("LevelWon") == nullptr; ++i)
    world.Step(1);
  world.Step(2);
  EXPECT_EQ(world.Scenes().GetSceneByName("GameScene"), nullptr);
  EXPECT_FALSE(kept->IsPlaying());
  EXPECT_EQ(kept->time(), 0.0F);
}

TEST_F(GameSceneHostTest, EmptiedLifeWithoutAContinueOfferEndsInGameOverOnce) {
  // Eighty notes 0.15 s apart run from 2 s to 13.85 s, and nobody presses anything, so the misses
  // drain the life before the song can be won.
  Load(Chart(80, 0.15));
  RunUntil(State::PLAYING);
  bool warned = false;
  for (int i = 0; i < 60 * 20 && world.Scenes().GetSceneByName("GameOver") == nullptr; ++i) {
    world.Step(1);
    // Has to come before Engine() is called, since that goes through the host, which ends with its
    // scene.
    if (world.Scenes().GetSceneByName("GameScene") == nullptr) break;
    if (Engine().ActualState() != State::PLAYING) continue;
    // The sides glow red only once the meter is nearly empty.
    EXPECT_EQ(hud->LowLifeWarning().IsActiveSelf(), Engine().Mania() <= 25)
        << "at life " << Engine().Mania();
    warned = warned || hud->LowLifeWarning().IsActiveSelf();
  }
  // The comparison in the loop would also pass if the life never fell to 25, so this makes sure
  // the warning was really seen.
  EXPECT_TRUE(warned);
  for (int i = 0; i < 60 * 5 && world.Scenes().GetSceneByName("GameOver") == nullptr; ++i)
    world.Step(1);
  ASSERT_NE(world.Scenes().GetSceneByName("GameOver"), nullptr);
  world.Step(60);
  EXPECT_EQ(gameOverLoads, 1);
  EXPECT_EQ(levelWonLoads, 0);
}

}  // namespace
}  // namespace sqg
