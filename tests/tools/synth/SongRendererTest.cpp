/*
 * Renders short scores to stereo buffers and checks timing, repeatability, level, file output and
 * looping. Scores are written as text and go through ScoreParser first, so these tests cover the
 * path from score to samples, and two of them go on to files through AudioFileWriter. Onset checks
 * share FirstSound, which finds where a buffer stops being silent, and SampleAt, which turns
 * seconds into the expected frame.
 */
#include "tools/synth/SongRenderer.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include "tools/synth/AudioFileWriter.hpp"
#include "tools/synth/ScoreParser.hpp"

namespace sqg {
namespace {

// One note (or drum hit) on beat 3 of the first bar: 1.0 s at 120 bpm.
Score SingleNote(const std::string& instrument, const std::string& event) {
  const bool drums = instrument == "drums";
  // The hit is step 8 of 16, halfway through the bar, which matches the two beats of rest before a
  // pitched note. The body ends in a newline because the caller's format puts end right behind it.
  const std::string body = drums ? fmt::format("  {} ........x.......\n", event)
                                 : fmt::format("  r:2 {}:4 r:4\n", event);
  return ScoreParser::Parse(fmt::format(
      "tempo 120\ntime 4/4\ntail 0.5\ntrack t {} reverb 0.3 delay 0.2\npattern p t\n{}end\n"
      "section s\n  p\nend\nsong\n  s\nend\n",
      instrument, body));
}

// Returns the first frame where either channel rises above 1e-6. A silent buffer gives its frame
// count, which lies past the upper bounds the tests use, so silence fails them.
std::size_t FirstSound(const StereoBuffer& buffer) {
  for (std::size_t i = 0; i < buffer.Frames(); ++i) {
    if (std::fabs(buffer.left[i]) > 1e-6f || std::fabs(buffer.right[i]) > 1e-6f) return i;
  }
  return buffer.Frames();
}

TEST(SongRendererTest, NotesStartOnTheirSample) {
  const struct {
    const char* instrument;
    const char* event;
  } cases[] = {
      {"guitar", "E2"},    {"bass", "A1"},   {"keys", "C4"},     {"lead", "G4"},
      {"pad", "C3+E3+G3"}, {"bell", "E6"},   {"blip", "A5"},     {"drums", "kick"},
      {"drums", "snare"},  {"drums", "hat"}, {"drums", "crash"},
  };
  const SongRenderer renderer;
  const std::size_t expected = renderer.SampleAt(1.0);
  ASSERT_EQ(expected, 44100u);
  for (const auto& c : cases) {
    const auto buffer = renderer.Render(SingleNote(c.instrument, c.event));
    const std::size_t onset = FirstSound(buffer);
    // Within 1 ms of the note's time, and nothing before it.
    EXPECT_GE(onset, expected) << c.instrument << " " << c.event;
    // 44 samples at 44100 Hz are just under 1 ms.
    EXPECT_LE(onset, expected + 44) << c.instrument << " " << c.event;
    // One bar of 2 s plus the score's tail of 0.5 s.
    EXPECT_EQ(buffer.Frames(), renderer.SampleAt(2.0 + 0.5)) << c.instrument;
  }
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kGroove = R"(
tempo 140
time 4/4
seed 5
track g guitar drive 8
track b bass
track p pad
track d drums
pattern riff g
  E2+B2:8 E2 G2 A2 E2+B2:4 D3:8 B2
end
pattern low b
  E1:8 E1 E2 E1 G1 A1 B1 D2
end
pattern bed p
  E3+G3+B3:1
end
pattern beat d
  kick  x.......x.x.....
  snare ....x.......x...
  hat   xoxoxoxoxoxoxoxo
  crash X...............
end
section s
  riff x2
  low x2
  bed x2
  beat x2
end
song
  s
end
)";

TEST(SongRendererTest, RendersTheSameBytesEveryTime) {
  // Two separate renderers are used, so equal output cannot come from state kept in one object.
  // The score sets its own seed.
  const Score score = ScoreParser::Parse(kGroove);
  const auto first = SongRenderer().Render(score);
  const auto second = SongRenderer().Render(score);
  EXPECT_EQ(first.left, second.left);
  EXPECT_EQ(first.right, second.right);

  // The process id keeps test runs that happen side by side out of each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("sqg_synth_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AudioFileWriter::Write(first, dir / "a.wav", AudioFileWriter::Format::Wav);
  AudioFileWriter::Write(second, dir / "b.wav", AudioFileWriter::Format::Wav);
  const auto bytes = ReadBytes(dir / "a.wav");
  // Two channels of 16 bits would take 4 bytes per frame, and a WAV header comes on top.
  EXPECT_GT(bytes.size(), first.Frames() * 4);
  EXPECT_EQ(bytes, ReadBytes(dir / "b.wav"));

  // The mix is loud but never clips, and every sample is a number.
  float peak = 0.0f;
  // The finite check has to come before the peak: comparisons with NaN are false, so std::max
  // would pass over a NaN and leave the peak looking normal.
  for (std::size_t i = 0; i < first.Frames(); ++i) {
    ASSERT_TRUE(std::isfinite(first.left[i]) && std::isfinite(first.right[i])) << "sample " << i;
    peak = std::max({peak, std::fabs(first.left[i]), std::fabs(first.right[i])});
  }
  EXPECT_GT(peak, 0.8f);
  EXPECT_LT(peak, 1.0f);
  std::filesystem::remove_all(dir);
}

TEST(SongRendererTest, WritesOggVorbisThatReadsBack) {
  const auto buffer = SongRenderer().Render(ScoreParser::Parse(kGroove));
  const auto path = std::filesystem::temp_directory_path() /
                    ("sqg_synth_test_song_" + std::to_string(::getpid()) + ".ogg");
  AudioFileWriter::Write(buffer, path, AudioFileWriter::FormatForPath(path));
  // libsndfile expects the format field to be zero when it opens a file for reading, hence the
  // braces.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.samplerate, 44100);
  // The frame count must survive the lossy encoding exactly, even though the sample values do not.
  EXPECT_EQ(static_cast<std::size_t>(info.frames), buffer.Frames());
  sf_close(file);
  std::filesystem::remove(path);
}

TEST(SongRendererTest, LoopKeepsExactLengthAndFoldsItsTail) {
  // A bell on the last beat rings past the bar line.
  Score score = ScoreParser::Parse(
      "tempo 120\ntail 2\ntrack t bell\npattern p t\n  r:2. E5:4\nend\nsection s\n  p\nend\nsong\n "
      " s\nend\n");
  const SongRenderer renderer;
  const auto plain = renderer.Render(score);
  // The bar lasts 2 s and the tail adds 2 s more. The bell follows three beats of rest, so it
  // starts at 1.5 s.
  EXPECT_EQ(plain.Frames(), renderer.SampleAt(4.0));
  EXPECT_GE(FirstSound(plain), renderer.SampleAt(1.5));
  EXPECT_LE(FirstSound(plain), renderer.SampleAt(1.501));

  // The same parsed score is rendered again with only this flag changed, so the differences below
  // come from looping.
  score.loop = true;
  const auto looped = renderer.Render(score);
  // A loop drops the extra tail and ends on the bar line.
  EXPECT_EQ(looped.Frames(), renderer.SampleAt(2.0));
  EXPECT_EQ(FirstSound(looped), 0u);  // the ring-out continues at the loop start
}

}  // namespace
}  // namespace sqg
