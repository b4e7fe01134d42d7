#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioStream.hpp"
#include "engine/audio/MonoStreamReader.hpp"
#include "engine/audio/StreamCursor.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

using test::ClickTrack;
using test::TempAudioDir;

struct StreamCase {
  const char* file;
  int format;
};

class StreamedDecode : public ::testing::TestWithParam<StreamCase> {};

// Read through in uneven pieces, a stream gives what the whole-clip decoder
// gives, sample for sample, and knows the length before reading.
TEST_P(StreamedDecode, GivesTheSamplesOfTheWholeClip) {
  TempAudioDir dir;
  const auto path = dir / GetParam().file;
  test::WriteClickTrack(path, GetParam().format, ClickTrack{44100, 2, 2.5, {0.3, 1.2, 2.4}});
  const AudioClipPtr clip = AudioDecoder::DecodeFile(path);
  const auto stream = AudioStream::Open(path);
  ASSERT_EQ(stream->Frequency(), clip->Frequency());
  ASSERT_EQ(stream->Channels(), clip->Channels());
  ASSERT_EQ(stream->Frames(), clip->Samples());

  std::vector<std::int16_t> read;
  std::vector<std::int16_t> piece(5000 * 2);
  for (std::int64_t ask = 1;; ask = ask * 3 % 4999 + 1) {
    const std::int64_t got = stream->Read(piece.data(), ask);
    if (got == 0) break;
    read.insert(read.end(), piece.begin(), piece.begin() + got * 2);
  }
  ASSERT_EQ(read.size(), clip->Data().size());
  EXPECT_TRUE(std::equal(read.begin(), read.end(), clip->Data().begin()));
  EXPECT_GT(stream->Progress().Steps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, StreamedDecode,
                         ::testing::Values(StreamCase{"s.wav", test::kWav},
                                           StreamCase{"s.flac", test::kFlac},
                                           StreamCase{"s.ogg", test::kOgg},
                                           StreamCase{"s.mp3", test::kMp3}),
                         [](const auto& row) { return std::string(row.param.file).substr(2); });

// The mono window reads as the clip does wherever it is asked, going on,
// stepping back within the window, jumping back and ahead past it (a seek)
// and running off the end; a small window makes every case happen.
TEST(MonoStreamReader, ReadsAsTheClipDoesForwardBackAndAcrossTheEnd) {
  TempAudioDir dir;
  const auto path = dir / "song.ogg";
  test::WriteClickTrack(path, test::kOgg, ClickTrack{44100, 2, 3.0, {0.5, 1.5, 2.5}});
  const AudioClipPtr clip = AudioDecoder::DecodeFile(path);
  MonoStreamReader reader(AudioStream::Open(path), 16384);
  EXPECT_DOUBLE_EQ(reader.Length(), clip->Length());

  const std::int64_t end = clip->Samples();
  for (std::int64_t first :
       {std::int64_t{0}, std::int64_t{1024}, std::int64_t{30000}, std::int64_t{28000},
        std::int64_t{2000}, std::int64_t{100000}, end - 500, end, std::int64_t{-5}}) {
    std::vector<float> expected(2048, 9.0f);
    std::vector<float> actual(2048, 9.0f);
    const std::size_t want = clip->ReadMonoFrames(first, expected);
    ASSERT_EQ(reader.ReadMonoFrames(first, actual), want) << "from " << first;
    EXPECT_EQ(actual, expected) << "from " << first;
  }
}

// Plays one clip on a mixer of its own, keeping the left channel.
struct Player {
  explicit Player(AudioClipPtr clip) : source(mixer) { source.SetClip(std::move(clip)); }
  void Mix(double seconds) {
    std::vector<float> out(512 * AudioMixer::kOutputChannels);
    for (int n = 0; n < static_cast<int>(seconds * 48000) / 512; ++n) {
      mixer.Mix(out.data(), 512);
      mixer.Update();
      for (int i = 0; i < 512; ++i)
        left.push_back(out[static_cast<std::size_t>(i) * AudioMixer::kOutputChannels]);
    }
  }
  AudioMixer mixer{48000};
  AudioSource source;
  std::vector<float> left;
};

// A streamed song sounds as the decoded one, sample for sample, through
// plays and seeks ahead, behind the ring (the worker seeks its decoder) and
// off the end; the mixer waits for the worker when it mixes on the main thread.
TEST(StreamedClip, PlaysAsTheDecodedClipThroughSeeksAndItsEnd) {
  TempAudioDir dir;
  const auto path = dir / "song.wav";
  test::WriteClickTrack(path, test::kWav, ClickTrack{48000, 2, 12.0, {0.2, 0.9, 3.1, 8.4, 11.8}});
  Player whole(AudioDecoder::DecodeFile(path));
  Player streamed(AudioClip::Streamed("song", [path] { return AudioStream::Open(path); }));
  ASSERT_TRUE(streamed.source.Clip()->IsStreamed());
  for (Player* player : {&whole, &streamed}) {
    player->source.Play();
    player->Mix(1.0);
    player->source.SetTime(8.2);
    player->Mix(0.5);
    player->source.SetTime(0.5);  // far behind what the ring holds
    player->Mix(0.6);
    player->source.SetTime(11.5);
    player->Mix(0.7);
    EXPECT_FALSE(player->source.IsPlaying());
  }
  ASSERT_EQ(streamed.left.size(), whole.left.size());
  EXPECT_EQ(streamed.left, whole.left);
  EXPECT_GT(*std::max_element(whole.left.begin(), whole.left.end()), 0.3f);
}

// Looped, a streamed song sounds as the decoded one across its loop point,
// and the worker goes over the seam rather than seeking back when the reader
// gets there: right after the seam the frames before it are still in the
// ring, for a reader that may not wait.
TEST(StreamedClip, LoopsWithoutAJumpAtTheSeam) {
  TempAudioDir dir;
  const auto path = dir / "loop.wav";
  test::WriteClickTrack(path, test::kWav, ClickTrack{48000, 2, 2.0, {0.05, 1.1, 1.97}});
  const auto open = [path] { return AudioStream::Open(path); };
  Player whole(AudioDecoder::DecodeFile(path));
  Player streamed(AudioClip::Streamed("loop", open));
  for (Player* player : {&whole, &streamed}) {
    player->source.SetLoop(true);
    player->source.Play();
    player->Mix(4.5);
    EXPECT_TRUE(player->source.IsPlaying());
  }
  ASSERT_EQ(streamed.left.size(), whole.left.size());
  EXPECT_EQ(streamed.left, whole.left);

  const AudioClipPtr decoded = AudioDecoder::DecodeFile(path);
  const AudioClipPtr clip = AudioClip::Streamed("loop", open);
  const std::int64_t length = clip->Samples();
  const auto expectFrames = [&](std::int64_t first, const std::vector<float>& got, long frames) {
    for (long i = 0; i < frames; ++i) {
      const auto at = static_cast<std::size_t>((first + i) * decoded->Channels());
      ASSERT_EQ(got[static_cast<std::size_t>(i) * 2],
                static_cast<float>(decoded->Data()[at]) / 32768.0f)
          << "frame " << first + i;
    }
  };
  StreamCursor cursor(*clip, 0);  // the smallest ring, shorter than the clip
  cursor.SetLoop(true);
  cursor.Prefetch(0);
  constexpr long kReadBlock = 700;
  std::vector<float> out(kReadBlock * 2);
  std::int64_t position = 0;
  for (int pass = 0; pass < 3; ++pass) {
    while (position < length) {
      const long frames = static_cast<long>(std::min<std::int64_t>(kReadBlock, length - position));
      ASSERT_EQ(cursor.Fetch(position, frames, out.data(), true), frames)
          << "pass " << pass << " at " << position;
      expectFrames(position, out, frames);
      position += frames;
    }
    position = 0;
    ASSERT_EQ(cursor.Fetch(0, kReadBlock, out.data(), true), kReadBlock);
    expectFrames(0, out, kReadBlock);
    ASSERT_EQ(cursor.Fetch(length - 300, 300, out.data(), false), 300) << "pass " << pass;
    expectFrames(length - 300, out, 300);
    position = kReadBlock;
  }
}

// Songs are streamed from a minute on; shorter sounds are decoded whole,
// from a file as from memory.
TEST(StreamedClip, MusicOfAMinuteOrMoreIsStreamed) {
  TempAudioDir dir;
  test::WriteClickTrack(dir / "long.wav", test::kWav, ClickTrack{8000, 1, 61.0, {1.0}});
  test::WriteClickTrack(dir / "short.wav", test::kWav, ClickTrack{8000, 1, 2.0, {1.0}});
  EXPECT_TRUE(AudioDecoder::LoadMusicFile(dir / "long.wav")->IsStreamed());
  EXPECT_FALSE(AudioDecoder::LoadMusicFile(dir / "short.wav")->IsStreamed());
  const std::vector<char> bytes = test::ReadBytes(dir / "long.wav");
  const AudioClipPtr fromMemory =
      AudioDecoder::LoadMusicMemory(std::as_bytes(std::span(bytes)), "long");
  EXPECT_TRUE(fromMemory->IsStreamed());
  EXPECT_NEAR(fromMemory->Length(), 61.0, 0.01);
  // Read as mono for the analysis, it gives what the decoded clip gives.
  const AudioClipPtr decoded = AudioDecoder::DecodeFile(dir / "long.wav");
  std::vector<float> a(4000);
  std::vector<float> b(4000);
  ASSERT_EQ(fromMemory->ReadMonoFrames(7900, a), decoded->ReadMonoFrames(7900, b));
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace sqg
