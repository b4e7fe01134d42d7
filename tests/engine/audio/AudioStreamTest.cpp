#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioStream.hpp"
#include "engine/audio/MonoStreamReader.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

using test::ClickTrack;
using test::TempDir;

struct StreamCase {
  const char* file;
  int format;
};

class StreamedDecode : public ::testing::TestWithParam<StreamCase> {};

// Read through in uneven pieces, a stream gives what the whole-clip decoder
// gives, sample for sample, and knows the length before reading.
TEST_P(StreamedDecode, GivesTheSamplesOfTheWholeClip) {
  TempDir dir;
  const auto path = dir / GetParam().file;
  test::WriteClickTrack(path, GetParam().format, ClickTrack{44100, 2, 2.5, {0.3, 1.2, 2.4}});
  const AudioClipPtr clip = AudioDecoder::DecodeFile(path);
  const auto stream = AudioStream::Open(path);
  ASSERT_EQ(stream->Frequency(), clip->Frequency());
  ASSERT_EQ(stream->Channels(), clip->Channels());
  ASSERT_EQ(stream->Frames(), clip->Samples());

  std::vector<std::int16_t> read;
  std::vector<std::int16_t> piece(5000 * 2);
  for (std::int64_t ask = 1; ; ask = ask * 3 % 4999 + 1) {
    const std::int64_t got = stream->Read(piece.data(), ask);
    if (got == 0) break;
    read.insert(read.end(), piece.begin(), piece.begin() + got * 2);
  }
  ASSERT_EQ(read.size(), clip->Data().size());
  EXPECT_TRUE(std::equal(read.begin(), read.end(), clip->Data().begin()));
  EXPECT_GT(stream->Progress().Steps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, StreamedDecode,
                         ::testing::Values(StreamCase{"s.wav", test::kWav}, StreamCase{"s.flac", test::kFlac},
                                           StreamCase{"s.ogg", test::kOgg}, StreamCase{"s.mp3", test::kMp3}),
                         [](const auto& row) { return std::string(row.param.file).substr(2); });

// The mono window reads as the clip does wherever it is asked, going on,
// stepping back within the window, jumping back and ahead past it (a seek)
// and running off the end; a small window makes every case happen.
TEST(MonoStreamReader, ReadsAsTheClipDoesForwardBackAndAcrossTheEnd) {
  TempDir dir;
  const auto path = dir / "song.ogg";
  test::WriteClickTrack(path, test::kOgg, ClickTrack{44100, 2, 3.0, {0.5, 1.5, 2.5}});
  const AudioClipPtr clip = AudioDecoder::DecodeFile(path);
  MonoStreamReader reader(AudioStream::Open(path), 16384);
  EXPECT_DOUBLE_EQ(reader.Length(), clip->Length());

  const std::int64_t end = clip->Samples();
  for (std::int64_t first : {std::int64_t{0}, std::int64_t{1024}, std::int64_t{30000}, std::int64_t{28000},
                             std::int64_t{2000}, std::int64_t{100000}, end - 500, end, std::int64_t{-5}}) {
    std::vector<float> expected(2048, 9.0f);
    std::vector<float> actual(2048, 9.0f);
    const std::size_t want = clip->ReadMonoFrames(first, expected);
    ASSERT_EQ(reader.ReadMonoFrames(first, actual), want) << "from " << first;
    EXPECT_EQ(actual, expected) << "from " << first;
  }
}

}  // namespace
}  // namespace sqg
