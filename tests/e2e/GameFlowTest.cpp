/*
 * Plays the game through its real screens and then checks what each run left on disk. A test sets
 * the fields of the run, passes Run a function that clicks and touches through GameDriver, and
 * afterwards reads the save, the preferences and the analytics events from the data folder.
 * Calling Run again on the same folder stands for a restart, so results, downloaded songs and the
 * event log carry over. An ASSERT inside the passed function leaves only that function; the checks
 * after Run are still made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioVolumes.hpp"
#include "engine/di/ProjectContext.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "engine/ui/Slider.hpp"
#include "framework/config/Configurator.hpp"
#include "gameplay/engine/GameScene.hpp"
#include "gameplay/hud/GameSceneHost.hpp"
#include "gameplay/results/CoinAnimationHolder.hpp"
#include "gameplay/results/LevelWonUIControllerSQ1.hpp"
#include "screens/menu/SoundFxController.hpp"
#include "screens/song_list/SongListController.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "sqg/BuildInfo.hpp"
#include "tests/e2e/E2eContent.hpp"
#include "tests/e2e/GameRun.hpp"
#include "tests/e2e/PlayerSteps.hpp"
#include "tests/framework/content/ContentFixture.hpp"
#include "tests/support/ScriptedHttpServer.hpp"

namespace sqg::e2e {
namespace {

// Position in the song, or -1 while no play scene is built. As chart times are positive, -1 makes
// no note due, so callers can poll before the scene is ready.
double MusicTime(GameDriver& game) {
  auto* host = game.Find<GameSceneHost>();
  return host != nullptr && host->IsBuilt() ? host->Scene().GetMusicPlayer().time() : -1.0;
}

// Touches the fret buttons at the chart's times (taps from `from` on, the
// hold if given) until the play scene is left or `stop` holds.
void PlayByTouches(GameDriver& game, const std::vector<E2eContent::Tap>& taps,
                   std::optional<E2eContent::Hold> hold, double from,
                   const std::function<bool()>& stop) {
  // Taps before the starting point are given up. With `from` at 10.2, the 17 taps from 2.0 to 10.0
  // are skipped and the first one pressed is at 10.5.
  std::size_t next = 0;
  while (next < taps.size() && taps[next].time < from) ++next;
  // Fingers put down at the last poll. RunUntil steps one frame between polls, so each tap is held
  // for one frame.
  std::vector<int> lift;
  bool holding = false;
  // The result is not used: running out of time looks the same as leaving the scene, so callers
  // wait for the results screen themselves.
  game.RunUntil(
      [&] {
        if (game.ActiveScene() != "GameScene" || stop()) return true;
        // Old touches are lifted before new ones go down, so a finger that is due again on the
        // same string makes a fresh press.
        for (int finger : lift) game.TouchUp(finger);
        lift.clear();
        const double now = MusicTime(game);
        // Takes every tap that has come due, as the music may pass more than one between polls. A
        // tap whose button is not found is passed over, not tried again.
        for (; next < taps.size() && taps[next].time <= now; ++next) {
          if (game.TouchDown("FretButton" + std::to_string(taps[next].string), taps[next].string)) {
            lift.push_back(taps[next].string);
          }
        }
        // The hold uses finger 3, as taps use the finger numbered like their string, 0 to 2. If
        // the button is not found, holding stays false and the press is tried again until the
        // hold's time is over.
        if (hold && !holding && now >= hold->time && now < hold->time + hold->duration) {
          holding = game.TouchDown("FretButton" + std::to_string(hold->string), 3);
        }
        // Lifted 0.1 seconds after the end, so the release does not cut the note short: the hold
        // of the short chart goes from 8.5 to 9.3 and is let go at 9.4.
        if (hold && holding && now >= hold->time + hold->duration + 0.1) {
          game.TouchUp(3);
          // With the hold emptied, both hold branches are skipped for the rest of the song.
          hold.reset();
          holding = false;
        }
        return false;
      },
      120.0);
}

// The result points into `save`, which must live as long as the pointer is used. Null means that
// the song has no entry.
const nlohmann::json* SongResult(const nlohmann::json& save, const std::string& code) {
  for (const auto& song : save.at("songsInfo")) {
    if (song.value("code", "") == code) return &song;
  }
  return nullptr;
}

// A missing, empty or damaged file makes the parse throw, which fails the test, so a normal return
// also shows that the file is valid JSON.
nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream file(path);
  return nlohmann::json::parse(file);
}

// Each test gets its own folders and freshly written content. The run is kept in the fixture so
// that a test can start the game several times with the same settings, or change single fields
// between starts.
class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    E2eContent::Write(content.Path(), work.Path());
    run.dataDir = data.Path();
    run.contentSource = content.Path().string();
  }

  TempFolder data{"data"};
  TempFolder content{"content"};
  TempFolder work{"work"};
  GameRun run;
};

TEST_F(GameFlowTest, FirstStartAnswersConsentShowsTheStartupAdAndOpensTheMenu) {
  // This replaces the whole list of extras, so everything the test relies on has to be named here.
  run.extras = {"testing=true", "consent=accept", "house_ads=always"};
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
    EXPECT_NE(game.FindWidget("Play"), nullptr);
    // Click presses only once, unlike ClickTo, so the menu is given some frames before the first
    // press.
    game.Step(30);

    // The global-scores popup opens beside the menu, shows the leaderboard,
    // and its scene is released when it closes.
    const auto popupLoaded = [&game] {
      // Asks for the loaded scene, not for a widget, so the same check serves for the opening and,
      // negated, for the release after closing.
      return game.GetWorld().Scenes().GetSceneByName("GlobalScoresPopup") != nullptr;
    };
    ASSERT_TRUE(game.Click("Scores"));
    ASSERT_TRUE(game.RunUntil(popupLoaded, 10.0));
    ASSERT_TRUE(game.Click("Leaderboard"));
    ASSERT_TRUE(game.RunUntilWidget("GsTitle")) << game.DescribeScreen();
    ASSERT_TRUE(game.Click("GsClose"));
    ASSERT_TRUE(game.Click("Close"));
    EXPECT_TRUE(game.RunUntil([&] { return !popupLoaded(); }, 10.0));
    EXPECT_EQ(game.ActiveScene(), "Menu");
  });

  const nlohmann::json prefs = ReadJson(data.Path() / "preferences.json");
  EXPECT_EQ(prefs.value("GDPR_Accepted", 0), 1);
  const nlohmann::json save = SaveShow(data.Path());
  // The flag stays true in the save of the first start; only a later start turns it false, as the
  // test of the won song checks.
  EXPECT_TRUE(save.at("firstRun").get<bool>());
  EXPECT_GT(save.at("adsMicroRevenue").get<std::int64_t>(), 0) << "the start-up ad was not shown";

  const auto names = EventNames(data.Path());
  // Index of the first event of that name. A name that is not there gives the length of the list,
  // not -1, so it cannot pass for an early event.
  const auto at = [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  EXPECT_EQ(CountEvents(data.Path(), "tutorial_begin"), 1);
  bool startupAd = false;
  std::ptrdiff_t menuShown = -1;
  const auto events = AnalyticsEvents(data.Path());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& params = events[i].at("params");
    // Only an ad seen while menuShown is still negative counts, which means one logged before the
    // first view of the menu.
    if (events[i].at("name") == "impression_level_ad" && params.value("adType", "") == "itt" &&
        menuShown < 0) {
      startupAd = true;
    }
    // Later views of the menu overwrite the index, so it ends at the last one.
    if (events[i].at("name") == "screen_view" && params.value("screen_name", "") == "Menu")
      menuShown = i;
  }
  EXPECT_TRUE(startupAd) << "no interstitial impression before the menu";
  EXPECT_GE(menuShown, 0);
  EXPECT_LT(at("tutorial_begin"), menuShown);
}

// A configuration file with a fault stops the start before anything opens,
// naming the file and the key; a good one gives a new save its defaults.
TEST_F(GameFlowTest, ConfigFileIsCheckedFirstAndGivesANewSaveItsDefaults) {
  const fs::path config = work.Path() / "config.json";
  // Each case pairs the text of a configuration file with the words the error message must
  // contain: an unknown key, a value of the wrong type and text that is no JSON at all.
  const struct {
    const char* text;
    const char* named;
  } broken[] = {
      {R"({"NoSuchKey": 1})", "NoSuchKey"},
      {R"({"m_GameConfigInit":[{"gameName":"SQ_1","gameConfig":{"SkinDefault":"two"}}]})",
       "SkinDefault"},
      {"{not json", "not valid JSON"},
  };
  run.configFile = config;
  for (const auto& c : broken) {
    std::ofstream(config, std::ios::trunc) << c.text;
    bool started = false;
    ::testing::internal::CaptureStderr();
    // Stays -1 if Run returns without throwing, so a fault that goes unnoticed fails the
    // comparison with 2.
    int code = -1;
    try {
      run.Run([&](GameDriver&) { started = true; });
    } catch (const CLI::RuntimeError& e) {
      code = e.get_exit_code();
    }
    // Capturing ends before the checks, so that their own failure messages are not swallowed.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << c.text;
    EXPECT_FALSE(started) << c.text;
    EXPECT_NE(said.find(config.string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    // Exactly one line break: the fault is told in a single line, with no usage text or second
    // message after it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  // None of the three refused starts may have left a save, or the next start would not count as
  // new and would not take its defaults from the file.
  EXPECT_FALSE(fs::exists(data.Path() / "prefs.json"));

  std::ofstream(config, std::ios::trunc)
      << R"({"m_GameConfigInit":[{"gameName":"SQ_1","gameConfig":{"SkinDefault":2,"SpeedDefault":0.8}}]})";
  run.Run(
      [](GameDriver& game) { ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen(); });
  const nlohmann::json save = SaveShow(data.Path());
  EXPECT_EQ(save.at("skynSelected"), 2);
  // 0.8 has no exact binary form, so the value is compared with a small tolerance.
  EXPECT_NEAR(save.at("speedSlider").get<double>(), 0.8, 1e-6);
}

// The music volume set in Settings is heard at once on the menu music and
// on the song, which plays alone, and it is the same at the next start.
TEST_F(GameFlowTest, MusicVolumeFromSettingsIsHeardAtOnceAndKeptForTheNextStart) {
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
    game.Step(10);
    // The pointer is used on through the settings screen and into the song, so this object has to
    // outlive the changes of scene.
    auto* sfx = game.Find<SoundFxController>();
    ASSERT_NE(sfx, nullptr);
    // A build that renders no content has no menu music to play; the gains are set all the same.
    const bool rendered = sfx->MusicMenuClip() != nullptr;
    if (rendered) {
      EXPECT_TRUE(sfx->IsMusicMenuPlaying()) << "the menu plays its music";
    }
    EXPECT_FLOAT_EQ(sfx->MusicMenuVolume(), 1.0F);
    // The popup may or may not be up; it is closed first so that the presses meant for the menu
    // reach it.
    if (game.FindWidget("InstagramLikePopup") != nullptr) game.Click("Close");
    ASSERT_TRUE(game.ClickTo("Settings", "Settings")) << game.DescribeScreen();
    game.Step(5);
    ASSERT_TRUE(game.Click("MusicVolume"));  // the middle of the bar
    game.Step(1);
    // A click lands on the centre of the widget, so the slider goes to 50 and the gain to 0.5. The
    // tolerance lets it be one hundredth off.
    EXPECT_NEAR(sfx->MusicMenuVolume(), 0.5F, 0.011F) << "heard while the slider moves";
    EXPECT_FLOAT_EQ(sfx->EffectsVolume(), 1.0F) << "the sound volume stays";
    // Comparing with `rendered` covers both kinds of build: music that played goes on, and where
    // there is no clip nothing starts.
    EXPECT_EQ(sfx->IsMusicMenuPlaying(), rendered)
        << "a volume change neither stops nor restarts the music";

    ASSERT_TRUE(game.ClickTo("Back", "Menu")) << game.DescribeScreen();
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ASSERT_TRUE(StartSong(game, E2eContent::kFreeName)) << game.DescribeScreen();
    game.Step(30);
    EXPECT_FALSE(sfx->IsMusicMenuPlaying()) << "the menu music is silent during play";
    auto* player = game.Find<MusicPlayer>();
    auto* config = game.Find<Configurator>();
    ASSERT_TRUE(player != nullptr && config != nullptr);
    // The song has a volume of its own from the configuration, which the setting scales: a
    // configured 0.8 would have to come out as 0.4.
    EXPECT_NEAR(player->OutputVolume(), config->MusicGameVolume() * 0.5F, 0.01F);
  });

  // Nothing sets the volume in this start, so the 0.5 can only come from what the first one
  // stored.
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
    game.Step(10);
    auto* sfx = game.Find<SoundFxController>();
    ASSERT_NE(sfx, nullptr);
    EXPECT_NEAR(sfx->MusicMenuVolume(), 0.5F, 0.011F);
    if (game.FindWidget("InstagramLikePopup") != nullptr) game.Click("Close");
    ASSERT_TRUE(game.ClickTo("Settings", "Settings")) << game.DescribeScreen();
    game.Step(5);
    // The cast gives null both for a missing widget and for one that is no slider, so one check
    // covers both.
    auto* slider = dynamic_cast<ui::Slider*>(game.FindWidget("MusicVolume"));
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Value(), 50.0F);
  });
}

TEST_F(GameFlowTest, SongWonWithTouchesIsSavedAndReadOnTheNextStart) {
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ASSERT_TRUE(StartSong(game, E2eContent::kFreeName)) << game.DescribeScreen();
    // The touches cover the 12 taps and the hold, 13 of the 15 notes. That is 86.7 percent, which
    // is why the hit rate is expected above 80 and not at 100.
    PlayByTouches(game, E2eContent::ShortTaps(), E2eContent::ShortHold(), 0.0,
                  [] { return false; });
    ASSERT_TRUE(game.RunUntilActive("LevelWon")) << game.DescribeScreen();
    game.Step(300);
  });

  const nlohmann::json save = SaveShow(data.Path());
  const nlohmann::json* song = SongResult(save, E2eContent::kFreeSong);
  ASSERT_NE(song, nullptr) << save.dump();
  EXPECT_GT(song->at("score")[0].get<int>(), 0);
  EXPECT_GE(song->at("stars")[0].get<int>(), 2);
  // Every tap and the hold were played; only the two chain notes were missed.
  EXPECT_GT(song->at("hitrate")[0].get<double>(), 80.0);
  // A lower bound, as the win may pay more than the song's fixed reward.
  EXPECT_GE(save.at("coins").get<int>(), E2eContent::kRewardCoins);
  EXPECT_EQ(save.at("songsFinished"), 1) << save.dump();
  EXPECT_EQ(CountEvents(data.Path(), "level_start"), 1);
  EXPECT_EQ(CountEvents(data.Path(), "level_end"), 1);
  EXPECT_EQ(CountEvents(data.Path(), "level_lose"), 0);
  EXPECT_EQ(save.at("playCounter"), 1);

  // The second start reads that save: the same results, a new session.
  run.Run([](GameDriver& game) {
    // This start plays nothing, so equal scores and coins afterwards show that the old save was
    // read and written back unchanged.
    ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    game.Step(10);
  });
  const nlohmann::json again = SaveShow(data.Path());
  const nlohmann::json* kept = SongResult(again, E2eContent::kFreeSong);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->at("score"), song->at("score"));
  EXPECT_EQ(again.at("coins"), save.at("coins"));
  EXPECT_FALSE(again.at("firstRun").get<bool>());
  EXPECT_EQ(CountEvents(data.Path(), "tutorial_begin"), 1)
      << "a second start counted as a first run";
  // The event log holds both starts, and each must have its own session id. An event without one
  // would add the empty string as a third entry and fail the count.
  std::set<std::string> sessions;
  for (const auto& event : AnalyticsEvents(data.Path()))
    sessions.insert(event.value("session", ""));
  EXPECT_EQ(sessions.size(), 2u);
}

// The results screen's coin count-up goes out at the sound volume: heard at
// full volume, silent at 0 (the music is muted in both).
TEST_F(GameFlowTest, ResultsCoinCountUpIsHeardAtTheSoundVolume) {
  const auto sounds = fs::path(build::kBinaryDir) / "content" / "sounds";
  if (!fs::exists(sounds / "coin.ogg")) {
    GTEST_SKIP() << "this build renders no sounds";
  }
  for (const float volume : {1.0F, 0.0F}) {
    // The driver only knows the world, so the hook picks up the project context, which holds the
    // audio objects. It is set anew in each round because it refers to this round's variable, and
    // the pointer is good only during the run.
    di::ProjectContext* context = nullptr;
    run.beforeStart = [&context](World&, di::ProjectContext& project) { context = &project; };
    float peak = 0.0F;
    run.Run([&](GameDriver& game) {
      ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
      auto* volumes = context->Container().TryResolve<AudioVolumes>();
      auto* mixer = context->Container().TryResolve<AudioMixer>();
      ASSERT_TRUE(volumes != nullptr && mixer != nullptr);
      // With the music at 0, whatever the mixer gives out comes from the sound effects.
      volumes->SetMusic(0.0F);
      volumes->SetSound(volume);
      ASSERT_TRUE(StartSong(game, E2eContent::kLongName)) << game.DescribeScreen();
      // The test button wins at once, so the 36-second song need not be played.
      ASSERT_TRUE(game.RunUntilWidget("btnWinTest")) << game.DescribeScreen();
      ASSERT_TRUE(game.ClickTo("btnWinTest", "LevelWon")) << game.DescribeScreen();
      // From the first counted coin on, when the win's own sounds have faded.
      ASSERT_TRUE(game.RunUntil(
          [&game] {
            auto* screen = game.Find<LevelWonUIControllerSQ1>();
            return screen != nullptr && screen->coinAnimator->Counted() > 0;
          },
          10.0));
      // Room for 512 frames of two channels, filled again on each pass.
      std::vector<float> out(2 * 512);
      for (int frame = 0; frame < 240; ++frame) {
        game.Step(1);
        mixer->Mix(out.data(), 512);
        // Keeps the loudest sample of all 240 passes. One quiet block proves nothing, as the
        // count-up has gaps between its sounds.
        for (float sample : out) peak = std::max(peak, std::abs(sample));
      }
    });
    if (volume > 0.0F) {
      EXPECT_GT(peak, 0.01F) << "the count-up is heard";
    } else {
      // Compared exactly: a gain of 0 has to give true zeros, not just very quiet samples.
      EXPECT_EQ(peak, 0.0F) << "a sound volume of 0 silences it";
    }
  }
}

// Testing builds have a button that wins the song at once; players never see it.
TEST_F(GameFlowTest, OnlyTestingBuildsShowTheWinButton) {
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ASSERT_TRUE(StartSong(game, E2eContent::kLongName)) << game.DescribeScreen();
    ASSERT_TRUE(game.RunUntilWidget("btnWinTest")) << game.DescribeScreen();
    ASSERT_TRUE(game.ClickTo("btnWinTest", "LevelWon")) << game.DescribeScreen();
  });
  // Without extras the game starts as a player has it; the first start used the ones GameRun sets
  // by default.
  run.extras = {};
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ASSERT_TRUE(StartSong(game, E2eContent::kLongName)) << game.DescribeScreen();
    // Waiting for the pause button makes sure the play screen is up; before that, the win button
    // would be missing in any build.
    ASSERT_TRUE(game.RunUntilWidget("btnPause")) << game.DescribeScreen();
    EXPECT_EQ(game.FindWidget("btnWinTest"), nullptr);
  });
}

TEST_F(GameFlowTest, LostSongEndsAtGameOverWhenTheContinueIsDeclined) {
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ASSERT_TRUE(StartSong(game, E2eContent::kLongName)) << game.DescribeScreen();
    // Nobody plays: the life meter empties and the continue offer comes up.
    ASSERT_TRUE(game.RunUntilWidget("ContinuePopup", 60.0)) << game.DescribeScreen();
    ASSERT_TRUE(game.ClickTo("No", "GameOver")) << game.DescribeScreen();
    game.Step(30);
  });

  const nlohmann::json save = SaveShow(data.Path());
  const nlohmann::json* song = SongResult(save, E2eContent::kLongSong);
  // Either form is accepted: no entry for the song at all, or an entry whose score at the first
  // difficulty is still 0.
  EXPECT_TRUE(song == nullptr || song->at("score")[0] == 0) << "a lost song was saved as a result";
  EXPECT_EQ(save.at("songsFinished"), 0);
  // A lost song logs level_lose and no level_end; a won one does the opposite.
  EXPECT_EQ(CountEvents(data.Path(), "level_lose"), 1);
  EXPECT_EQ(CountEvents(data.Path(), "level_end"), 0);
}

// The offer's countdown runs on game time, which stands still while the
// rewarded video is on screen, so a fully watched video grants the continue.
TEST_F(GameFlowTest, LostSongIsContinuedForARewardedVideoAndThenWon) {
  run.extras = {"testing=true", "house_ads=always"};
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ASSERT_TRUE(StartSong(game, E2eContent::kLongName)) << game.DescribeScreen();
    ASSERT_TRUE(game.RunUntilWidget("ContinuePopup", 60.0)) << game.DescribeScreen();
    // Read while the offer is up, as this is where the touches take over again after the video.
    const double lostAt = MusicTime(game);
    // The offer takes presses once it has come in; the video then counts
    // real seconds and the offer waits for its reward.
    ASSERT_TRUE(game.RunUntilInRealTime(
        [&] {
          // The ad is looked for before each press, so no further press is sent once it covers the
          // screen.
          if (game.FindWidget("AdShade") != nullptr) return true;
          game.Click("Yes");
          return false;
        },
        5.0))
        << game.DescribeScreen();
    // Both must be gone: the ad's shade goes when the video ends, but play resumes only once the
    // offer has closed too.
    ASSERT_TRUE(game.RunUntilInRealTime(
        [&] {
          return game.FindWidget("AdShade") == nullptr &&
                 game.FindWidget("ContinuePopup") == nullptr;
        },
        20.0))
        << game.DescribeScreen();
    // Taps before the loss stay missed. The long chart has no hold, so none is passed.
    PlayByTouches(game, E2eContent::LongTaps(), std::nullopt, lostAt, [] { return false; });
    ASSERT_TRUE(game.RunUntilActive("LevelWon")) << game.DescribeScreen();
    game.Step(30);
  });

  // The save is a temporary here, so the pointer may be compared with null but not kept.
  ASSERT_NE(SongResult(SaveShow(data.Path()), E2eContent::kLongSong), nullptr);
  bool rewarded = false;
  for (const auto& event : AnalyticsEvents(data.Path())) {
    if (event.at("name") == "impression_level_ad" &&
        event.at("params").value("adType", "") == "rewarded_video") {
      rewarded = true;
    }
  }
  EXPECT_TRUE(rewarded) << "the continue was given without a rewarded video";
  // The song was lost for a moment, yet level_lose stays at 0: a song that is continued does not
  // count as lost.
  EXPECT_EQ(CountEvents(data.Path(), "level_lose"), 0);
  EXPECT_EQ(CountEvents(data.Path(), "level_end"), 1);
}

TEST_F(GameFlowTest, SongDownloadedFromTheContentServerIsPlayedAndStillPlaysOffline) {
  // Held by pointer so that the server can be taken down in the middle of the test, while its
  // address stays in the run's settings.
  auto server = std::make_unique<test::ContentHttpServer>(content.Path());
  run.contentSource = server->BaseUrl();
  run.Run([](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ui::Widget* entry = game.FindWidgetShowing("Track", E2eContent::kDownloadName);
    ASSERT_NE(entry, nullptr) << game.DescribeScreen();
    ui::Widget* download = entry->Find("DownloadButton");
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(download->IsActiveInHierarchy())
        << "the song was on the machine before its download";
    ASSERT_TRUE(game.Click(*download));
    // The download goes on in real time while game time races ahead, so only the 60 real seconds
    // limit the wait. The button is followed through the pointer taken before the click.
    ASSERT_TRUE(
        game.RunUntil([&] { return !download->IsActiveInHierarchy(); }, kNoGameLimit, 60.0));
    ASSERT_TRUE(StartSong(game, E2eContent::kDownloadName)) << game.DescribeScreen();
    PlayByTouches(game, E2eContent::ShortTaps(), E2eContent::ShortHold(), 0.0,
                  [] { return false; });
    ASSERT_TRUE(game.RunUntilActive("LevelWon")) << game.DescribeScreen();
    game.Step(30);
  });

  EXPECT_EQ(CountEvents(data.Path(), "TrackDownloadStart"), 1);
  EXPECT_EQ(CountEvents(data.Path(), "TrackDownloadSuccess"), 1);
  const nlohmann::json prefs = ReadJson(data.Path() / "preferences.json");
  // The mark is the song code with a suffix, here e2e_dl_01_downloaded.
  EXPECT_TRUE(prefs.contains(std::string(E2eContent::kDownloadSong) + "_downloaded"))
      << prefs.dump();
  const nlohmann::json save = SaveShow(data.Path());
  const nlohmann::json* song = SongResult(save, E2eContent::kDownloadSong);
  ASSERT_NE(song, nullptr);
  EXPECT_GT(song->at("score")[0].get<int>(), 0);

  // The downloaded song shows no download button and plays from the cache.
  const auto playFromTheCache = [](const char* why) {
    return [why](GameDriver& game) {
      ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
      ui::Widget* entry = game.FindWidgetShowing("Track", E2eContent::kDownloadName);
      ASSERT_NE(entry, nullptr) << game.DescribeScreen();
      ui::Widget* download = entry->Find("DownloadButton");
      // Both forms are fine: an entry without the button, or one that hides it.
      ASSERT_TRUE(download == nullptr || !download->IsActiveInHierarchy()) << why;
      ASSERT_TRUE(StartSong(game, E2eContent::kDownloadName)) << game.DescribeScreen();
      PlayByTouches(game, E2eContent::ShortTaps(), E2eContent::ShortHold(), 0.0,
                    [] { return false; });
      ASSERT_TRUE(game.RunUntilActive("LevelWon")) << game.DescribeScreen();
    };
  };

  // The next start has no server: the kept catalogues list the songs and the
  // downloaded one plays from the cache.
  server.reset();
  run.Run(playFromTheCache("the downloaded song asks for a download"));
  // The log goes on over all starts, so the count stays at the 1 of the first download.
  EXPECT_EQ(CountEvents(data.Path(), "TrackDownloadStart"), 1)
      << "played offline without a new download";

  // A damaged preference store is put aside with the downloaded mark in it;
  // the package still in the cache is enough for the song to need no download.
  test::WriteText(data.Path() / "preferences.json", "{ damaged");
  run.Run(playFromTheCache("the song in the cache asks for a download after a preferences reset"));
  EXPECT_EQ(CountEvents(data.Path(), "TrackDownloadStart"), 1);
  // Reading succeeds only if the damaged text has been replaced, and the mark must have been set
  // again without a download.
  EXPECT_TRUE(ReadJson(data.Path() / "preferences.json")
                  .contains(std::string(E2eContent::kDownloadSong) + "_downloaded"));
}

// A server that holds every request does not hold the start when copies of
// its catalogues are kept: the game runs its frames while the fetch waits.
TEST_F(GameFlowTest, AStalledContentServerDoesNotHoldTheStart) {
  // Atomic, because the server's handler reads it while the test sets it. It is declared before
  // the server so that it outlives the handler.
  std::atomic<bool> release{false};
  {
    test::ContentHttpServer server(content.Path());
    run.contentSource = server.BaseUrl();
    run.Run([&](GameDriver& game) {
      // The first start lasts only until the song catalogue is kept in the data folder, which is
      // what the second start lives on.
      ASSERT_TRUE(game.RunUntil([&] { return fs::exists(data.Path() / SongDataBase::kFileName); }));
    });
  }
  test::ScriptedHttpServer stalled([&](const test::ScriptedHttpServer::Link& link) {
    // Holds the request without sending a byte until the test lets go or Wait reports false.
    while (!release.load() && link.Wait(std::chrono::milliseconds(20))) {
    }
  });
  run.contentSource = stalled.Url("/content");
  run.Run([&](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    EXPECT_NE(game.FindWidgetShowing("Track", E2eContent::kDownloadName), nullptr)
        << game.DescribeScreen();
    // Without this check the test would also pass if the game had never turned to the server.
    EXPECT_GE(stalled.Requests(), 1) << "the refresh was asked for";
    // Let go only after the checks, so that the song list was surely reached while the request was
    // still held.
    release.store(true);
  });
}

// A first start has no kept catalogues: the menu opens without waiting for
// a server that holds its answers, and the song list shows that the songs
// are loading, then lists them when the server answers, or says they could
// not be loaded when it gives up.
TEST_F(GameFlowTest, AFirstStartAgainstAStalledServerListsTheSongsOnceTheyArrive) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "the server answers late" : "the server never answers");
    // Each round needs an empty data folder: catalogues kept from the answering round would spare
    // the second one its loading state.
    TempFolder fresh{"fresh"};
    run.dataDir = fresh.Path();
    std::atomic<bool> release{false};
    test::ScriptedHttpServer server([&](const test::ScriptedHttpServer::Link& link) {
      while (!release.load() && link.Wait(std::chrono::milliseconds(20))) {
      }
      // In the second round the handler ends without sending anything, so the game sees a request
      // that fails.
      if (!answers) return;
      // The path below the served folder is also the path on disk: /content/tracks.json is read
      // from tracks.json in the content folder.
      std::ifstream file(content.Path() / link.Path().substr(std::string("/content/").size()),
                         std::ios::binary);
      const std::string body((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
      // A file that is not there gets a 404 with an empty body. The body is sent only if the head
      // went out.
      if (link.Head(file ? 200 : 404, static_cast<long long>(body.size()))) link.Send(body);
    });
    run.contentSource = server.Url("/content");
    run.Run([&](GameDriver& game) {
      ASSERT_TRUE(game.RunUntilActive("Menu")) << game.DescribeScreen();
      game.Step(10);
      ASSERT_TRUE(game.ClickTo("Play", "ModeSelection") &&
                  game.ClickTo("Classic", "ClassicMusicSelection"));
      game.Step(5);
      EXPECT_NE(game.FindWidgetShowing("LoadingSongs", "Loading songs"), nullptr)
          << game.DescribeScreen();
      EXPECT_EQ(game.FindWidget("Track"), nullptr);
      // The loading state is checked before this, while no answer can have arrived, so those
      // checks do not depend on timing.
      release.store(true);
      if (answers) {
        ASSERT_TRUE(game.RunUntilWidget("Track")) << game.DescribeScreen();
        EXPECT_NE(game.FindWidgetShowing("Track", E2eContent::kDownloadName), nullptr)
            << game.DescribeScreen();
        // The card has to go once the songs are listed.
        EXPECT_EQ(game.FindWidget("LoadingSongs"), nullptr);
      } else {
        EXPECT_TRUE(game.RunUntil([&] {
          return game.FindWidgetShowing("LoadingSongs",
                                        "Songs could not be loaded. Check your connection.") !=
                 nullptr;
        })) << game.DescribeScreen();
        // Back is still pressed through the card.
        EXPECT_TRUE(game.ClickTo("Back", "ModeSelection")) << game.DescribeScreen();
      }
    });
  }
}

// A download the content server refuses is reported as the error it is:
// the probe asks the content source itself, which still answers.
TEST_F(GameFlowTest, DownloadRefusedByAReachableServerIsAnErrorNotAMissingConnection) {
  test::ContentHttpServer server(content.Path());
  for (const auto& file : fs::recursive_directory_iterator(content.Path())) {
    const std::string name = fs::relative(file.path(), content.Path()).generic_string();
    // The two catalogues still load, so the song list appears and the server counts as reachable;
    // everything else is refused with status 500.
    if (name != "catalogue.json" && name != "tracks.json")
      server.Set(name, test::ContentHttpServer::Behaviour::Status500);
  }
  run.contentSource = server.BaseUrl();
  run.Run([this](GameDriver& game) {
    ASSERT_TRUE(ReachSongList(game)) << game.DescribeScreen();
    ui::Widget* entry = game.FindWidgetShowing("Track", E2eContent::kDownloadName);
    ASSERT_NE(entry, nullptr) << game.DescribeScreen();
    ASSERT_TRUE(game.Click(*entry->Find("DownloadButton")));
    // The failure is told once the probe has answered.
    const auto told = [this] {
      return CountEvents(data.Path(), "TrackDownloadError") +
                 CountEvents(data.Path(), "TrackDownloadNoConnection") >
             0;
    };
    EXPECT_TRUE(game.RunUntil(told, kNoGameLimit, 30.0));
  });

  EXPECT_EQ(CountEvents(data.Path(), "TrackDownloadStart"), 1);
  EXPECT_EQ(CountEvents(data.Path(), "TrackDownloadError"), 1);
  EXPECT_EQ(CountEvents(data.Path(), "TrackDownloadNoConnection"), 0);
}

// A second game on a data folder in use stops before touching it.
TEST_F(GameFlowTest, ASecondGameOnTheSameDataFolderDoesNotStart) {
  // Stands in for the first game: the lock is held until the test ends, all through the second
  // start.
  const DataFolderLock first(data.Path());
  ASSERT_TRUE(first.Held());
  bool ran = false;
  // The refusal comes back as Run's return value, while a faulty configuration file is reported by
  // an exception.
  EXPECT_EQ(run.Run([&](GameDriver&) { ran = true; }), app::kExitDataFolderInUse);
  EXPECT_FALSE(ran);
  // Neither the save nor the preferences may have been created in a folder that belongs to another
  // game.
  EXPECT_FALSE(fs::exists(data.Path() / "prefs.json"));
  EXPECT_FALSE(fs::exists(data.Path() / "preferences.json"));
}

}  // namespace
}  // namespace sqg::e2e
