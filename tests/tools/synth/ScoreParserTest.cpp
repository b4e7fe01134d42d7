/*
 * Pins down the score text format: pitch names, note lengths, section layout, gates and error
 * messages. The small token readers are checked directly, while layout and gate tests parse one
 * shared score and read the result back through its timeline. The error test feeds short broken
 * scores and compares the whole message, so a change in wording or line counting shows up here.
 */
#include "tools/synth/ScoreParser.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sqg {
namespace {

TEST(ScoreParserTest, ReadsPitchNamesAndLengths) {
  // Octaves start at C and C-1 is 0, so C4 is 12 * 5 = 60 and F#3 is 12 * 4 + 6 = 54. A plain
  // number is taken as the pitch itself.
  const struct {
    const char* name;
    int midi;
  } pitches[] = {
      {"C4", 60}, {"A4", 69}, {"E2", 40}, {"F#3", 54}, {"Bb3", 58}, {"C-1", 0}, {"64", 64},
  };
  for (const auto& p : pitches) EXPECT_EQ(ScoreParser::PitchFromName(p.name), p.midi) << p.name;

  // A token n lasts 4/n beats, a dot multiplies that by 1.5 and a t by 2/3: 8t is 0.5 * 2/3 = 1/3
  // beat.
  const struct {
    const char* token;
    double beats;
  } lengths[] = {
      {"1", 4.0},   {"2", 2.0},  {"4", 1.0},        {"8", 0.5},
      {"16", 0.25}, {"4.", 1.5}, {"8t", 1.0 / 3.0}, {"2.", 3.0},
  };
  for (const auto& l : lengths)
    EXPECT_DOUBLE_EQ(ScoreParser::LengthFromToken(l.token), l.beats) << l.token;
}

constexpr const char* kScore = R"(# a comment line
title "Test Song"
tempo 120
time 4/4
chart gtr
highlight chorus
track gtr guitar gate 0.5
track drums drums
pattern riff gtr
  E2+B2:4 F#2:8 G2 r:2   # the sharp stays a note, this is a comment
end
pattern beat drums
  kick x...x...
  hat  x.x.x.x.
end
section verse
  riff x2
  rest gtr 1
  riff +2
  beat x4
end
section chorus
  riff
  beat
end
song
  verse x2
  chorus
end
)";

TEST(ScoreParserTest, LaysOutSectionsWithSequentialPartsPerTrack) {
  const Score score = ScoreParser::Parse(kScore);
  EXPECT_EQ(score.title, "Test Song");
  EXPECT_EQ(score.chartTrack, "gtr");
  // verse: the guitar plays 2 bars, rests 1 and plays 1 more; drums 4 bars.
  EXPECT_DOUBLE_EQ(score.SectionBeats(score.sections.at("verse")), 16.0);
  // Two verses of 16 beats and a one-bar chorus make 36 beats, at 0.5 s each.
  EXPECT_DOUBLE_EQ(score.TotalBeats(), 16.0 * 2 + 4.0);
  EXPECT_DOUBLE_EQ(score.TotalSeconds(), 36.0 * 0.5);

  std::vector<double> guitarBeats;
  std::vector<int> guitarPitches;
  for (const auto& note : score.Timeline()) {
    // Beats from 16 on belong to the second verse and the chorus, which would repeat the same
    // figures.
    if (note.track != "gtr" || note.beat >= 16.0) continue;
    guitarBeats.push_back(note.beat);
    guitarPitches.push_back(note.pitch);
  }
  // Chord at 0 (two notes), F#2 at 1, G2 at 1.5; repeat at bar 2; the
  // transposed copy after the rest bar starts at beat 12.
  EXPECT_THAT(guitarBeats, ::testing::ElementsAre(0, 0, 1, 1.5, 4, 4, 5, 5.5, 12, 12, 13, 13.5));
  // The +2 copy raises E2, B2, F#2 and G2 from 40, 47, 42 and 43 by two semitones.
  EXPECT_THAT(std::vector<int>(guitarPitches.end() - 4, guitarPitches.end()),
              ::testing::ElementsAre(42, 49, 44, 45));
}

TEST(ScoreParserTest, AppliesGateToNotesAndKeepsDrumStepsWhole) {
  const Score score = ScoreParser::Parse(kScore);
  const auto timeline = score.Timeline();
  const auto& chord = timeline.front();
  // Drums also hit on beat 0, so this relies on the guitar coming first in the tie.
  ASSERT_EQ(chord.track, "gtr");
  // A quarter note lasts 0.5 s at tempo 120; the track's gate of 0.5 halves what sounds but not
  // the step.
  EXPECT_DOUBLE_EQ(chord.stepDuration, 0.5);
  EXPECT_DOUBLE_EQ(chord.duration, 0.25);
  const auto hats = std::count_if(timeline.begin(), timeline.end(), [](const TimedNote& n) {
    return n.track == "drums" && n.beat < 4.0 && n.pitch == 2;  // hat
  });
  EXPECT_EQ(hats, 4);
}

TEST(ScoreParserTest, ErrorsNameTheLine) {
  // Errors about a whole block, such as a bad length or a lacking end, carry the line that opens
  // it; a bad entry inside carries its own line. A score without a song block has no line to point
  // at.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"tempo 120\nbogus 1\n", "line 2: unknown keyword 'bogus'"},
      {"track a guitar\npattern p a\n  C4:4 C4\nend\n",
       "line 2: pattern p lasts 2 beats, not whole bars"},
      {"track a kazoo\n", "line 1: unknown instrument 'kazoo'"},
      {"track d drums\npattern p d\n  cowbell x...\nend\n", "line 3: unknown drum: cowbell"},
      {"track a guitar\nsection s\n  nothing\nend\n", "line 3: unknown pattern: nothing"},
      {"track a guitar\npattern p a\n  C4:1\n", "line 2: block has no 'end'"},
      {"track a guitar\nsection s\n  rest a -1\nend\n",
       "line 3: a rest lasts at least part of a bar"},
      {"song\n  nowhere\nend\n", "line 2: unknown section: nowhere"},
      {"tempo 120\n", "score has no song block"},
  };
  for (const auto& c : cases) {
    try {
      ScoreParser::Parse(c.text);
      // Reached only when Parse returns normally, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace sqg
