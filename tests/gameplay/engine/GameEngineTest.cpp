/*
 * Plays short charts frame by frame through the play scene and checks game states, scoring,
 * pausing, restarting and the results left in the session. Tests call Start() to run the count-in
 * until play begins, and call Open() first where they need the count-in itself or extra bindings.
 * Presses and pauses go in through the scene's input and flow objects, and the outcome is read
 * from the engine, the score or the session. ParseInputsTest stands apart and needs no scene.
 */
#include <gtest/gtest.h>

#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/input/GameUIInput.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scene/PlaySimulator.hpp"
#include "gameplay/scoring/ScoreCountContainer.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "songs/catalogue/ILocalChartGenerator.hpp"
#include "tests/gameplay/engine/GameSceneFixture.hpp"

namespace sqg {
namespace {

using testing::GameSceneFixture;
using testing::Notes;
using State = GameEngine::GameState;
using End = GameEngine::EndGameStates;

TEST(GameEngineTest, WindowsFollowTheNoteSpeed) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 5.0}}}));
  play.Start();
  const auto& checker = play.scene->InputChecker();
  EXPECT_FLOAT_EQ(play.Engine().UnitsPerSecond(), 10.0F);
  EXPECT_FLOAT_EQ(checker.ForwardOffsetTime(), 0.25F);
  EXPECT_FLOAT_EQ(checker.MissOffsetTime(), 0.3F);
  EXPECT_FLOAT_EQ(checker.BackOffsetTime(), 0.3F);
  EXPECT_FLOAT_EQ(checker.AnimationOverButtonTime(), 0.025F);
}

TEST(GameEngineTest, SongEndsInTheFirstFrameWithinATenthOfItsLength) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 1.0}}}), 3.0);
  std::vector<int> progress;
  play.Start();
  // Declared after `progress`, which the callback captures by reference, so it goes out of scope
  // first.
  const Subscription progressChangeWatch =
      play.Engine().OnProgressChange().Subscribe([&](int p) { progress.push_back(p); });
  while (play.Engine().ActualState() == State::PLAYING) play.Frame();
  // The 3 s clip ends the play once 0.1 s or less is left, so from 2.9 s on. The upper bound
  // allows one 60 fps frame more, plus a little for float rounding.
  EXPECT_GE(play.Music().time(), 2.9F);
  EXPECT_LT(play.Music().time(), 2.9F + 1.0F / 60.0F + 1e-4F);
  // The won song ends paused, and its last frame reports the truncated percentage, then 100.
  EXPECT_EQ(play.Engine().ActualState(), State::PAUSED);
  // Stops the test before `size() - 2` can wrap around on a shorter list. At 2.9 s the entry
  // before the last is 96, cut down from 96.67.
  ASSERT_GE(progress.size(), 2U);
  EXPECT_EQ(progress[progress.size() - 2], static_cast<int>(play.Music().time() / 3.0F * 100.0F));
  EXPECT_EQ(progress.back(), 100);
}

TEST(GameEngineTest, RestartKeepsTheContinueSpentAndEmptiesTheHoldQueue) {
  // A miss costs 100, the whole meter, so one press on string 2, which has no notes, empties it.
  // The large note is there to leave a hold in the queue for the first restart to clear.
  GameSceneFixture play(
      Notes({{{"id", 1}, {"stringPos", 0}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 4.0}},
             {{"id", 2}, {"stringPos", 1}, {"time", 8.0}}}),
      20.0, {{"NoteMissManiaLoss", 100}});
  std::vector<End> ends;
  play.Start();
  const Subscription gameEndWatch =
      play.Engine().OnGameEnd().Subscribe([&](End e) { ends.push_back(e); });

  play.RunUntil(2.0F);
  play.scene->UIInput().ButtonPressDown(0);
  play.Frame();
  ASSERT_EQ(play.scene->InputChecker().NotesToCheck().size(), 1U);

  play.scene->Flow().Restart();
  EXPECT_TRUE(play.scene->InputChecker().NotesToCheck().empty());
  EXPECT_TRUE(play.scene->Spawner().NotesUsed().empty());
  EXPECT_EQ(play.Engine().Mania(), 100);
  EXPECT_EQ(play.scene->Score().GetScore(), 0);

  // Empty the meter in the first play of the scene: the continue is offered...
  play.scene->Flow().Restart();
  while (play.Engine().ActualState() != State::PLAYING) play.Frame();
  play.scene->UIInput().ButtonPressDown(2);
  ASSERT_EQ(ends, std::vector<End>{End::CONTINUE});
  // ...and after a restart in the same scene the next empty meter is a loss.
  play.scene->Flow().Restart();
  while (play.Engine().ActualState() != State::PLAYING) play.Frame();
  play.scene->UIInput().ButtonPressDown(2);
  EXPECT_EQ(ends, (std::vector<End>{End::CONTINUE, End::LOSE}));
}

TEST(GameEngineTest, AHoldEarnsNothingWhilePaused) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 2.0}, {"type", "NoteLarge"}, {"duration", 4.0}}}));
  play.Start();
  play.RunUntil(2.0F);
  play.scene->UIInput().ButtonPressDown(0);
  play.Frame();
  play.scene->Flow().Pause();
  const int score = play.scene->Score().GetScore();
  // At 60 fps this is 2 s of a 4 s hold, long enough for points to show if the pause did not stop
  // them.
  for (int i = 0; i < 120; ++i) play.Frame();
  EXPECT_EQ(play.scene->Score().GetScore(), score);
  EXPECT_TRUE(play.scene->Flow().PausePanelShown());
  // Leaving the panel runs a count-in of 3 × 1.2 × 0.5 s before play goes on.
  play.scene->Flow().Pause();
  int frames = 0;
  while (play.Engine().ActualState() != State::PLAYING) {
    play.Frame();
    ++frames;
  }
  // 1.8 s at 60 fps is 108 frames, with one frame of tolerance for rounding.
  EXPECT_NEAR(frames, 108, 1);
  // The button was never released, so the hold goes on earning in the first frame after the
  // count-in, without a new press.
  play.Frame();
  EXPECT_GT(play.scene->Score().GetScore(), score);
}

TEST(GameEngineTest, InputIsIgnoredOutsidePlay) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 0.1}}}));
  play.Open();
  play.Frame();
  ASSERT_EQ(play.Engine().ActualState(), State::INIT_COUNTING);
  // String 1 has no note, so during play this press would count as a miss.
  play.scene->UIInput().ButtonPressDown(1);
  EXPECT_EQ(play.Engine().NotesMisses(), 0);
  // The notes due within the look-ahead are already on the neck.
  EXPECT_EQ(play.scene->Spawner().NotesUsed().size(), 1U);
}

// Hit rate and stars of a won song: 10 countable notes, the first `missed`
// left unplayed, plus `emptyPresses` presses that find nothing.
struct RateCase {
  // The expected rate is (10 - missed - emptyPresses) / 10 in percent and has no floor: 10 missed
  // and 2 empty presses give -20. Against the thresholds 70 and 90, both inclusive, 90 earns three
  // stars, 80 and 70 earn two, and anything lower still earns one, because the song was won.
  int missed;
  int emptyPresses;
  float hitrate;
  int stars;
};

class HitRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(HitRateTest, GradesTheWonSong) {
  const RateCase c = GetParam();
  nlohmann::json notes = nlohmann::json::array();
  for (int i = 0; i < 10; ++i)
    notes.push_back({{"id", i + 1}, {"stringPos", 0}, {"time", 2.0 + i}});
  // The last note is due at 11 s, so a 14 s clip leaves time for it to be judged before the song
  // ends. The worst case has 12 misses at 6 each, 72 of the 100 in the meter, so no case is lost
  // early.
  GameSceneFixture play(notes, 14.0);
  play.Start();
  // String 2 is empty in this chart, so each press is a miss, and it lands in the same last
  // ComboStats entry as the unplayed notes.
  for (int i = 0; i < c.emptyPresses; ++i) play.scene->UIInput().ButtonPressDown(2);
  for (int i = c.missed; i < 10; ++i) {
    play.RunUntil(2.0F + static_cast<float>(i));
    play.scene->UIInput().ButtonPressDown(0);
    play.scene->UIInput().ButtonPressUp(0);
  }
  while (play.Engine().ActualState() == State::PLAYING) play.Frame();
  EXPECT_FLOAT_EQ(play.session.Hitrate, c.hitrate);
  EXPECT_EQ(play.session.songWinStars, c.stars);
  EXPECT_EQ(play.session.ComboStats.back(), c.missed + c.emptyPresses);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, HitRateTest,
                         ::testing::Values(RateCase{0, 0, 100.0F, 3}, RateCase{1, 0, 90.0F, 3},
                                           RateCase{2, 0, 80.0F, 2}, RateCase{3, 0, 70.0F, 2},
                                           RateCase{4, 0, 60.0F, 1}, RateCase{10, 2, -20.0F, 1}));

struct BadInput {
  const char* text;
  const char* message;
};

class ParseInputsTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(ParseInputsTest, NamesTheBrokenEntry) {
  try {
    PlaySimulator::ParseInputs(GetParam().text);
    FAIL() << "accepted " << GetParam().text;
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Entries are numbered from 0, and the message names the first broken one. In the third case
// "back" passes without a string, so the error belongs to input 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, ParseInputsTest,
    ::testing::Values(
        BadInput{R"({"t": 1})", "The inputs must be a JSON array"},
        BadInput{R"([{"action": "down", "string": 0}])",
                 "Input 0: needs a number \"t\" and an \"action\""},
        BadInput{R"([{"t": 1, "action": "back"}, {"t": 2, "action": "tap", "string": 0}])",
                 "Input 1: unknown action \"tap\""},
        BadInput{R"([{"t": 1, "action": "down"}])", "Input 0: needs a \"string\" 0..2"},
        BadInput{R"([{"t": 1, "action": "up", "string": 3}])",
                 "Input 0: string out of range 0..2"}));

TEST(GameEngineTest, StartGameCountsThePlayAndFillsTheMeter) {
  GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 2.0}}}));
  int starts = 0;
  play.Open();
  // Subscribed between Open() and the first frame, since Start() would already have passed the
  // event.
  const Subscription gameStartWatch = play.Engine().OnGameStart().Subscribe([&] { ++starts; });
  while (play.Engine().ActualState() != State::PLAYING) play.Frame();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(play.session.songsStartedOnSession, 1);
  EXPECT_EQ(play.Engine().Mania(), 100);
}

TEST(GameEngineTest, TestWinReportsMaximalResults) {
  GameSceneFixture play(Notes(
      {{{"id", 1}, {"stringPos", 0}, {"time", 2.0}},
       {{"id", 2}, {"stringPos", 1}, {"time", 3.0}, {"type", "NoteLarge"}, {"duration", 1.0}}}));
  play.Start();
  // No button is pressed before this, so the results below come from WIN() itself and not from
  // notes played.
  play.Engine().WIN();
  EXPECT_EQ(play.session.songWinScore, 600);
  EXPECT_EQ(play.session.songWinStars, 3);
  EXPECT_EQ(play.session.MaxCombo, 123);
  EXPECT_EQ(play.session.ComboStats, (std::vector<int>{1, 2, 3, 4}));
}

// A local song's chart comes from the generator: the play asks it for its
// star notes and stops its analysis when the play scene goes.
class FakeGenerator final : public ILocalChartGenerator {
 public:
  std::shared_ptr<TrackLevelVersion> StartAnalysis(const TrackListInfo&, AudioClipPtr,
                                                   int) override {
    return {};
  }
  void StopAudioAnalysis() override { ++stops; }
  int GetTotalStarNotes() const override { return 10; }
  int stops = 0;
};

TEST(GameEngineTest, ALocalSongReadsItsStarNotesFromTheGeneratorAndStopsItWithThePlay) {
  // Lives outside the block so that it outlasts the scene bound to it and `stops` can be read
  // afterwards.
  FakeGenerator generator;
  {
    GameSceneFixture play(Notes({{{"id", 1}, {"stringPos", 0}, {"time", 2.0}}}));
    play.session.gameType = GameTypes::Local;
    play.Open({}, [&generator](di::DiContainer& c) {
      c.Bind<ILocalChartGenerator>().FromInstance(generator);
    });
    // The world is already open, so this only runs the count-in and keeps the binding made above.
    play.Start();
    // PercentOfHitsToReachSpecialMode is 0.6 in the test configuration.
    EXPECT_EQ(play.scene->SpecialMode().CantStarNotes(), 6);
    EXPECT_EQ(generator.stops, 0);
  }
  EXPECT_EQ(generator.stops, 1);
}

// Without a chart the play scene does not open: the error reaches whoever
// loaded it, and the scene's components, woken uninjected, stay idle.
TEST(GameEngineTest, ThePlaySceneRefusesToOpenWithoutAChart) {
  Configurator config = testing::MakeConfig();
  // Left without a chart and a clip on purpose; GameSceneFixture would have filled in both.
  SessionData session;
  try {
    PlayWorld play(config, session);
    FAIL() << "the scene opened";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "TrackListInfo or AudioClip is null");
  }
}

}  // namespace
}  // namespace sqg
