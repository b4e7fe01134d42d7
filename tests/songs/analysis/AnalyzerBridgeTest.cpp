/*
 * Drives the live song analysis frame by frame, with a real mixer and audio source feeding the
 * bridge inside a small test world. Starting an analysis hands back a chart that is empty or holds
 * kept notes, and rendered audio moves the source forward so that notes are added to it. The tests
 * follow when the bridge counts as loaded, how it registers with the async manager while there is
 * something to wait for, and how charts are kept, continued and numbered from one start to the
 * next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <vector>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/config/Configurator.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "songs/analysis/AnalyzerBridge.hpp"
#include "tests/engine/core/TestWorld.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

ConfiguratorSettings Settings() {
  ConfiguratorSettings settings;
  GameConfigInit init;
  init.gameName = "SQ_1";
  // The waiting tests rest on this value: half of 5 s puts the loaded point at 2.5 s of played
  // audio.
  init.gameConfig.SecondsInTheFutureToSpawnNotes = 5.0f;
  settings.gameConfigInit.push_back(init);
  settings.noteNormal = TextRecord("NoteNormal", "normal");
  return settings;
}

// A mono clip with a decaying 60 Hz burst every 0.4 s. Sample 24000 lies at 0.5 s, so `since` is
// 0.1 and the burst has fallen to exp(-2), about 0.14 of its level.
AudioClipPtr Thumps(double seconds) {
  constexpr int kClipRate = 48000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kClipRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double since = std::fmod(static_cast<double>(i) / kClipRate, 0.4);
    samples[i] = static_cast<std::int16_t>(20000.0 * std::sin(2 * std::numbers::pi * 60.0 * since) *
                                           std::exp(-since * 20.0));
  }
  return std::make_shared<AudioClip>("thumps", kClipRate, 1, std::move(samples));
}

// The analysis source advances as the mixer renders; each test frame renders
// one frame's worth of audio (the world runs at 10 fps) and then steps.
class AnalyzerBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_world = test::MakeWorld();
    m_source = std::make_unique<AudioSource>(m_mixer);
    {
      // Injected before it awakes, as a container does.
      World::ConstructionScope scope(*m_world);
      GameObject& object = m_world->CreateGameObject("AnalyzerBridge");
      m_bridge = &object.AddComponent<AnalyzerBridge>(m_source.get(), 5u);
      m_standIns.Give(*m_bridge, {.config = &m_config});
      m_bridge->Construct(nullptr, &m_asyncManager);
    }
    m_world->Step();
  }

  void Frame() {
    // 4800 frames at the mixer's 48000 Hz are 0.1 s, one step of the world; the factor 2 is for
    // the interleaved stereo channels.
    std::vector<float> out(4800 * 2);
    m_mixer.Update();
    m_mixer.Mix(out.data(), 4800);
    m_world->Step();
  }

  // Members are destroyed in reverse order, so the world goes first, while the mixer, configurator
  // and async manager that the bridge was given still exist.
  AudioMixer m_mixer{48000};
  Configurator m_config{Settings()};
  AsyncManager m_asyncManager;
  // The source outlives the world, whose shutdown stops the analysis.
  std::unique_ptr<AudioSource> m_source;
  sqg::testing::StandInServices m_standIns;  // outlives the world whose components use it
  std::unique_ptr<World> m_world;
  AnalyzerBridge* m_bridge = nullptr;
};

TEST_F(AnalyzerBridgeTest, PendingUntilHalfTheLookAheadThenLoadedWithProgressOneHalf) {
  ASSERT_FLOAT_EQ(m_config.SecondsInTheFutureToSpawnNotes(), 5.0f);
  // With no analysis begun there is nothing to wait for, so the bridge counts as loaded; starting
  // one turns this false.
  EXPECT_TRUE(m_bridge->IsLoaded());
  int loaded = 0;
  const Subscription loadedWatch =
      m_bridge->OnLoaded().Subscribe([&](IAsyncComponent&) { ++loaded; });
  auto chart = m_bridge->StartAnalysis(TrackListInfo{}, Thumps(8.0), 0);
  ASSERT_TRUE(chart);
  EXPECT_TRUE(chart->Notes.empty());
  EXPECT_FALSE(m_bridge->IsLoaded());
  EXPECT_TRUE(m_asyncManager.IsComponentAdded("AnalyzerBridge"));

  float lastProgress = 0.0f;
  for (int frame = 0; frame < 60 && !m_bridge->IsLoaded(); ++frame) {
    // Read before the frame runs, so it keeps the last value seen while still pending. One frame
    // adds 0.1 / 5 = 0.02, hence the tolerance of 0.03 around one half.
    lastProgress = m_bridge->Progress();
    Frame();
  }
  ASSERT_TRUE(m_bridge->IsLoaded());
  EXPECT_EQ(loaded, 1);
  EXPECT_NEAR(lastProgress, 0.5f, 0.03f);
  EXPECT_GE(m_source->Time(), 2.5);
  EXPECT_FALSE(chart->Notes.empty()) << "notes exist before the play scene opens";

  m_bridge->StopAudioAnalysis();
  EXPECT_FALSE(m_bridge->IsLoaded());
  EXPECT_FALSE(m_asyncManager.IsComponentAdded("AnalyzerBridge"));
  EXPECT_FALSE(m_source->IsPlaying());
}

// A clip shorter than half the look-ahead is ready when it ends, with its
// whole chart: the play scene is never held back for ever.
TEST_F(AnalyzerBridgeTest, AClipShorterThanHalfTheLookAheadIsReadyWhenItEnds) {
  auto chart = m_bridge->StartAnalysis(TrackListInfo{}, Thumps(2.0), 0);
  for (int frame = 0; frame < 40 && !m_bridge->IsLoaded(); ++frame) Frame();
  ASSERT_TRUE(m_bridge->IsLoaded());
  // Fails only if the bridge is still registered while something is unloaded; being either removed
  // or loaded is enough to let the play scene open.
  EXPECT_FALSE(m_asyncManager.AreComponentsAdded({"AnalyzerBridge"}) &&
               !m_asyncManager.AreAllComponentsLoaded());
  ASSERT_FALSE(chart->Notes.empty());
  EXPECT_LE(chart->Notes.back()->time, 2.0f);
}

// A chart cut short when its play ended is kept; the next start of the same
// audio and difficulty goes on from its end, and once the song was analysed
// to the end the kept chart is taken whole with nothing to wait for.
TEST_F(AnalyzerBridgeTest, AKeptChartIsContinuedThenTakenWhole) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sqg-kept-charts-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the bytes are on disk before any
  // analysis starts. They need not be real audio, because the decoded clip is passed in
  // separately.
  std::ofstream(folder / "song.mp3") << "the bytes of the player's file";
  m_bridge->KeepChartsIn(GeneratedChartStore(folder / "charts", ChartLoader::DefaultNoteTypes()));
  TrackListInfo track;
  track.internalCode = "mine";
  track.fileName = (folder / "song.mp3").string();
  const AudioClipPtr clip = Thumps(8.0);

  auto first = m_bridge->StartAnalysis(track, clip, 1);
  for (int frame = 0; frame < 35; ++frame) Frame();  // 3.5 s of 8
  m_bridge->StopAudioAnalysis();                     // the play scene closed
  ASSERT_FALSE(first->Notes.empty());
  const std::size_t keptNotes = first->Notes.size();
  const float keptEnd = first->Notes.back()->time;
  EXPECT_LT(keptEnd, 3.6f);
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder / "charts"), {}), 2)
      << "chart and state";

  auto second = m_bridge->StartAnalysis(track, clip, 1);
  ASSERT_GE(second->Notes.size(), keptNotes) << "starts from the kept notes";
  // The last kept note sits at the same index with the same time, so continuing appends behind the
  // kept notes and does not shift them.
  EXPECT_FLOAT_EQ(second->Notes[keptNotes - 1]->time, keptEnd);
  // 100 frames render 10 s, more than the whole 8 s clip, so the analysis reaches the end and the
  // chart becomes complete.
  for (int frame = 0; frame < 100; ++frame) Frame();  // to the end of the clip
  ASSERT_GT(second->Notes.size(), keptNotes);
  EXPECT_GT(second->Notes.back()->time, 6.0f);
  // Kept notes and freshly found ones share one chart here, so a restarted id counter or a stretch
  // analysed twice would show up as a repeated id or a time that does not rise.
  std::set<int> ids;
  for (std::size_t i = 0; i < second->Notes.size(); ++i) {
    EXPECT_TRUE(ids.insert(second->Notes[i]->id).second)
        << "id " << second->Notes[i]->id << " twice";
    if (i > 0) {
      EXPECT_GT(second->Notes[i]->time, second->Notes[i - 1]->time) << "note " << i;
    }
  }

  auto third = m_bridge->StartAnalysis(track, clip, 1);
  EXPECT_TRUE(m_bridge->IsLoaded()) << "nothing to wait for";
  EXPECT_FALSE(m_asyncManager.IsComponentAdded("AnalyzerBridge"));
  EXPECT_EQ(third->Notes.size(), second->Notes.size());
  EXPECT_TRUE(m_bridge->StartAnalysis(track, clip, 2)->Notes.empty())
      << "each difficulty has its own chart";
  m_bridge->StopAudioAnalysis();
  std::filesystem::remove_all(folder);
}

TEST_F(AnalyzerBridgeTest, IdsContinueOverTwoAnalysesAndAMissingClipFails) {
  auto first = m_bridge->StartAnalysis(TrackListInfo{}, Thumps(4.0), 2);
  for (int frame = 0; frame < 30; ++frame) Frame();
  ASSERT_FALSE(first->Notes.empty());
  const int lastId = first->Notes.back()->id;

  // Started without a stop in between: the new analysis replaces the running one, and the chart
  // handed out earlier gets no more notes.
  auto second = m_bridge->StartAnalysis(TrackListInfo{}, Thumps(4.0), 2);
  for (int frame = 0; frame < 30; ++frame) Frame();
  ASSERT_FALSE(second->Notes.empty());
  EXPECT_EQ(second->Notes.front()->id, lastId + 1);
  EXPECT_EQ(first->Notes.back()->id, lastId) << "the first chart stopped growing";

  // Caught by hand because the message is checked as well as the throw.
  try {
    m_bridge->StartAnalysis(TrackListInfo{}, nullptr, 0);
    FAIL() << "expected a failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "TrackListInfo or AudioClip is null");
  }
  EXPECT_EQ(m_bridge->GetTotalStarNotes(), 0);
}

}  // namespace
}  // namespace sqg
