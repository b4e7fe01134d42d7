/*
 * Checks that a song yields the same chart whichever way it is analysed: by a session fed with
 * playback positions, by an offline run over the whole clip, or by an offline run over a stream. A
 * session starts on a clip and difficulty, returns a chart at once and fills it as Update moves
 * the position forward, until it is stopped or started again. The comparisons are only meaningful
 * when difficulty, seed and frame rate agree on both sides, so the tests set these with care.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioStream.hpp"
#include "engine/audio/MonoStreamReader.hpp"
#include "songs/analysis/BeatChartSession.hpp"
#include "songs/analysis/OfflineAnalysis.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

// A clip of short 60 Hz thumps every half second.
AudioClipPtr Thumps(double seconds) {
  constexpr int kClipRate = 44100;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kClipRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kClipRate;
    const double since = std::fmod(t, 0.5);
    // By the next thump the envelope is down to exp(-10), which leaves less than one sample step
    // of 20000, so each thump starts out of silence.
    samples[i] = static_cast<std::int16_t>(20000.0 * std::sin(2 * std::numbers::pi * 60.0 * since) *
                                           std::exp(-since * 20.0));
  }
  return std::make_shared<AudioClip>("thumps", kClipRate, 1, std::move(samples));
}

TEST(BeatChartSession, ReadyAtHalfTheLookAheadWithProgressOneHalf) {
  // Progress is the position over the look-ahead, 1 / 5 = 0.2 here, and stays within 0 and 1 for
  // positions before the start or past the look-ahead.
  EXPECT_FLOAT_EQ(BeatChartSession::Progress(1.0f, 5.0f), 0.2f);
  EXPECT_FALSE(BeatChartSession::IsReadyToPlay(2.49f, 5.0f));
  EXPECT_TRUE(BeatChartSession::IsReadyToPlay(2.5f, 5.0f));
  EXPECT_FLOAT_EQ(BeatChartSession::Progress(2.5f, 5.0f), 0.5f);
  EXPECT_FLOAT_EQ(BeatChartSession::Progress(-1.0f, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(BeatChartSession::Progress(9.0f, 5.0f), 1.0f);
}

TEST(BeatChartSession, FillsTheChartAsThePositionAdvancesAndIdsContinue) {
  BeatChartSession session(TextRecord("NoteNormal", "normal"), 3);
  const auto clip = Thumps(4.0);
  auto first = session.Start(clip, 0);
  EXPECT_TRUE(first->Notes.empty());
  for (int k = 0; k <= 240; ++k) session.Update(static_cast<float>(k) / 60.0f);
  ASSERT_FALSE(first->Notes.empty());
  for (const auto& note : first->Notes) {
    // The clip also thumps at 0 and 0.5 s, but no note may come in the first second.
    EXPECT_GE(note->time, 1.0f);
    EXPECT_TRUE(note->isNormalNote());
    EXPECT_EQ(note->duration, 0.0f);
  }
  const int lastId = first->Notes.back()->id;

  // The position goes back to zero with the new start, while the id counter lives in the session
  // and carries on.
  auto second = session.Start(clip, 2);
  EXPECT_NE(first, second);
  for (int k = 0; k <= 120; ++k) session.Update(static_cast<float>(k) / 60.0f);
  ASSERT_FALSE(second->Notes.empty());
  EXPECT_EQ(second->Notes.front()->id, lastId + 1);

  session.Stop();
  const std::size_t count = second->Notes.size();
  // These positions cover the second half of the clip, where a running session would still find
  // thumps.
  for (int k = 121; k <= 240; ++k) session.Update(static_cast<float>(k) / 60.0f);
  EXPECT_EQ(second->Notes.size(), count) << "a stopped analysis adds nothing";
}

// `generate` reads the song streamed, holding only a window of it; the chart
// must be the one the whole clip makes.
TEST(OfflineAnalysis, AStreamedSongMakesTheChartOfTheWholeClip) {
  test::TempAudioDir dir;
  const auto clip = Thumps(40.0);
  test::WriteSound(dir / "thumps.wav", test::kWav, clip->Frequency(), 1,
                   std::vector<std::int16_t>(clip->Data().begin(), clip->Data().end()));
  OfflineAnalysis::Options options;
  options.difficulty = 2;
  options.seed = 5;
  const auto whole = OfflineAnalysis::Run(*clip, options).notes;
  // A window of a few seconds, so that the song passes through it many times.
  MonoStreamReader song(AudioStream::Open(dir / "thumps.wav"), 1 << 17);
  const auto streamed = OfflineAnalysis::Run(
                            [&song](std::int64_t first, std::span<float> out) {
                              return song.ReadMonoFrames(first, out);
                            },
                            clip->Frequency(), song.Length(), options)
                            .notes;
  ASSERT_FALSE(whole.empty());
  ASSERT_EQ(streamed.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // Exact equality is intended: reading through a window must give the analysis the very same
    // samples, not just similar ones.
    EXPECT_EQ(streamed[i].time, whole[i].time) << i;
    EXPECT_EQ(streamed[i].stringPos, whole[i].stringPos) << i;
  }
}

// The command-line tool promises the chart a play would make at the same
// seed and a steady frame rate.
TEST(BeatChartSession, MakesTheSameChartAsTheOfflineRun) {
  const auto clip = Thumps(6.0);
  OfflineAnalysis::Options options;
  options.difficulty = 1;
  options.seed = 11;
  options.fps = 50.0;
  const auto offline = OfflineAnalysis::Run(*clip, options).notes;

  // The session takes its seed here and its difficulty in Start; both repeat the offline options,
  // as any difference could change string positions or attributes.
  BeatChartSession session(TextRecord("NoteNormal", "normal"), 11);
  auto chart = session.Start(clip, 1);
  // 300 steps at 50 per second cover the 6 s clip, matching options.fps. The cap keeps the last
  // position from passing the clip's end.
  for (int k = 0; k <= 300; ++k)
    session.Update(static_cast<float>(std::min(clip->Length(), k / 50.0)));

  ASSERT_EQ(chart->Notes.size(), offline.size());
  ASSERT_FALSE(offline.empty());
  for (std::size_t i = 0; i < offline.size(); ++i) {
    EXPECT_EQ(chart->Notes[i]->time, offline[i].time);
    EXPECT_EQ(chart->Notes[i]->stringPos, offline[i].stringPos);
    EXPECT_EQ(chart->Notes[i]->attribute, offline[i].attribute);
  }
}

// A clip cut off just after a thump: the play ends before that note could
// be hit, so neither the game's session nor the command line places it.
TEST(BeatChartSession, KeepsNotesInsideThePlayablePartOfTheClip) {
  // Note times of an offline run on the hardest difficulty used here, for a clip of the given
  // length.
  const auto Times = [](double seconds) {
    OfflineAnalysis::Options options;
    options.difficulty = 2;
    std::vector<float> times;
    for (const GeneratedNote& note : OfflineAnalysis::Run(*Thumps(seconds), options).notes)
      times.push_back(note.time);
    return times;
  };
  // 0.03 s allows for detection error yet is far below the 0.5 s between thumps, so a match cannot
  // come from a neighbouring one.
  const auto Near = [](const std::vector<float>& times, float t) {
    return std::any_of(times.begin(), times.end(),
                       [t](float x) { return std::abs(x - t) < 0.03f; });
  };
  const std::vector<float> whole = Times(3.2);
  const std::vector<float> cut = Times(2.6);
  ASSERT_TRUE(Near(whole, 2.5f)) << "the thump at 2.5 s is playable in a 3.2 s clip";
  EXPECT_TRUE(Near(cut, 2.0f));
  EXPECT_FALSE(Near(cut, 2.5f));
  // Holds for the whole chart, not just the last thump: a note must leave the margin free before
  // the clip's end at 2.6 s.
  for (float t : cut) EXPECT_LE(t, 2.6f - BeatNoteGenerator::kPlayableEndMargin);

  BeatChartSession session(TextRecord("NoteNormal", "normal"), 1);
  const auto clip = Thumps(2.6);
  auto chart = session.Start(clip, 2);
  // 156 / 60 = 2.6, so the updates run exactly to the end of the cut clip.
  for (int k = 0; k <= 156; ++k)
    session.Update(static_cast<float>(std::min(clip->Length(), k / 60.0)));
  ASSERT_EQ(chart->Notes.size(), cut.size());
  EXPECT_EQ(chart->Notes.back()->time, cut.back());
}

}  // namespace
}  // namespace sqg
