/*
 * Checks that audio decoding keeps the rate, channels, length and click positions of generated
 * tracks, and that damaged input ends in an AudioDecodeError or a short clip. Most tests write a
 * file into a fresh temporary folder, decode it by path or from its bytes in memory, and then
 * compare lengths, onsets or raw samples. Two parameterised suites run one body over a table of
 * cases, formats in the first and broken inputs in the second. The clip test and the hand-built
 * WAV headers need no encoder, so their numbers can be worked out on paper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/ByteSource.hpp"
#include "engine/audio/CodecDecoders.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

using test::ClickTrack;
using test::TempAudioDir;

// Frame of the first mono sample louder than `threshold` at or after `from`.
std::int64_t FindOnset(const AudioClip& clip, double from, float threshold = 0.25f) {
  // The whole clip is mixed down first, so `from` becomes a plain index: 0.9 s at 44100 Hz starts
  // at frame 39690. `from` must not be negative, since it is cast to an unsigned type.
  std::vector<float> mono(static_cast<std::size_t>(clip.Samples()));
  clip.ReadMonoFrames(0, mono);
  for (auto i = static_cast<std::size_t>(from * clip.Frequency()); i < mono.size(); ++i) {
    if (std::abs(mono[i]) > threshold) {
      return static_cast<std::int64_t>(i);
    }
  }
  // Silence gives -1 and not the clip's end, which is far outside the tolerance of a click
  // expected at, say, frame 17640.
  return -1;
}

// `file` is both the name on disk and the source of the test's name, so it has to begin with the
// six characters "click.".
struct FormatCase {
  const char* file;
  int format;
  int toleranceFrames;  // lossy codecs smear a click's onset a little
};

class ClickTrackDecode : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ClickTrackDecode, KeepsRateChannelsLengthAndClickPositions) {
  const FormatCase& format = GetParam();
  TempAudioDir dir;
  const ClickTrack track;
  test::WriteClickTrack(dir / format.file, format.format, track);

  const AudioClipPtr clip = AudioDecoder::DecodeFile(dir / format.file);
  EXPECT_EQ(clip->Frequency(), track.frequency);
  EXPECT_EQ(clip->Channels(), track.channels);
  // libsndfile drops the MP3 encoder delay and padding (gapless info), so
  // lengths and click positions match the source for every format.
  EXPECT_NEAR(clip->Length(), track.seconds, 0.002);
  for (double at : track.clicks) {
    const auto expected = static_cast<std::int64_t>(at * track.frequency);
    // The search starts 0.1 s early so that a click decoded too soon is measured and not skipped.
    // Clicks must therefore lie more than 0.1 s apart, or the one before would be found instead.
    EXPECT_NEAR(FindOnset(*clip, at - 0.1), expected, format.toleranceFrames) << "click at " << at;
  }
}

// The name generator cuts "click.wav" down to "wav", because a dot is not allowed in a GoogleTest
// name.
INSTANTIATE_TEST_SUITE_P(Formats, ClickTrackDecode,
                         ::testing::Values(FormatCase{"click.wav", test::kWav, 2},
                                           FormatCase{"click.flac", test::kFlac, 2},
                                           FormatCase{"click.ogg", test::kOgg, 48},
                                           FormatCase{"click.mp3", test::kMp3, 48}),
                         [](const auto& param) { return std::string(param.param.file).substr(6); });

// Players' MP3s come from other encoders than libsndfile's; lame writes the
// same gapless header, so its delay is removed too, and its ID3v2 tag in
// front of the first frame does not hide that the file is MP3.
TEST(AudioDecoder, LameEncodedMp3KeepsClickPositions) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "lame not installed";
  }
  TempAudioDir dir;
  const ClickTrack track;
  test::WriteClickTrack(dir / "click.wav", test::kWav, track);
  // The single quotes keep a folder path with spaces in one shell argument.
  const std::string command = "lame --quiet --add-id3v2 --tt 'A title' '" +
                              (dir / "click.wav").string() + "' '" + (dir / "click.mp3").string() +
                              "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const AudioClipPtr clip = AudioDecoder::DecodeFile(dir / "click.mp3");
  EXPECT_NEAR(clip->Length(), track.seconds, 0.002);
  for (double at : track.clicks) {
    EXPECT_NEAR(FindOnset(*clip, at - 0.1), static_cast<std::int64_t>(at * track.frequency), 48)
        << "click at " << at;
  }
}

TEST(AudioDecoder, RecognisesTheFormatFromTheDataAndDecodesFromMemory) {
  TempAudioDir dir;
  // The name says MP3 and the content is Ogg, so a decoder that went by the extension would fail
  // here.
  test::WriteClickTrack(dir / "really-ogg.mp3", test::kOgg);
  const AudioClipPtr fromFile = AudioDecoder::DecodeFile(dir / "really-ogg.mp3");

  const std::vector<char> bytes = test::ReadBytes(dir / "really-ogg.mp3");
  const AudioClipPtr fromMemory =
      AudioDecoder::DecodeMemory(std::as_bytes(std::span(bytes)), "song");
  EXPECT_EQ(fromMemory->Name(), "song");
  // This has to stop the test on a mismatch: the three-iterator std::equal below reads as many
  // samples from the second clip as the first one has.
  ASSERT_EQ(fromMemory->Samples(), fromFile->Samples());
  EXPECT_TRUE(
      std::equal(fromFile->Data().begin(), fromFile->Data().end(), fromMemory->Data().begin()));

  // The flag is set before the call, so the same bytes that decoded a moment ago must now throw
  // instead of giving a clip.
  const std::atomic<bool> cancelled{true};
  EXPECT_THROW(AudioDecoder::DecodeMemory(std::as_bytes(std::span(bytes)), "song", &cancelled),
               AudioDecodeError);
}

// Long Ogg songs are decoded in parts side by side; the seams must not show.
TEST(AudioDecoder, AnOggSongDecodedInPartsHasTheSamplesOfOnePiece) {
  TempAudioDir dir;
  test::WriteClickTrack(dir / "click.ogg", test::kOgg,
                        ClickTrack{44100, 2, 3.0, {0.4, 1.0, 2.0, 2.9}});
  const std::vector<char> bytes = test::ReadBytes(dir / "click.ogg");
  // Calls the Vorbis decoder directly, since that lets the test choose the number of parts. Each
  // run gets its own progress and source, so nothing carries over from the run before.
  const auto decode = [&](int parts) {
    DecodeProgress progress;
    ByteSource source = ByteSource::Memory(reinterpret_cast<const std::byte*>(bytes.data()),
                                           static_cast<std::int64_t>(bytes.size()), progress);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
    // clip.
    EXPECT_EQ(CodecDecoders::Sniff(source), CodecDecoders::Format::Vorbis);
    return CodecDecoders::DecodeVorbis(source, "click.ogg", progress, parts);
  };
  const AudioClipPtr whole = decode(1);
  EXPECT_NEAR(whole->Length(), 3.0, 0.002);
  // The comparison is exact, sample by sample, with no tolerance: even a slight difference at a
  // seam fails.
  for (int parts : {2, 3, 7}) {
    const AudioClipPtr pieces = decode(parts);
    ASSERT_EQ(pieces->Samples(), whole->Samples()) << parts;
    EXPECT_TRUE(std::equal(whole->Data().begin(), whole->Data().end(), pieces->Data().begin()))
        << parts;
  }
}

TEST(AudioClip, ReadsMonoFramesAtAPosition) {
  // Stereo frames (1000, 3000) and (-2000, -2000): mono is the channel mean.
  const AudioClip clip("x", 10, 2, {1000, 3000, -2000, -2000});
  // Room for four frames while the clip has two, so the returned count is what tells how much was
  // filled.
  std::array<float, 4> out{};
  ASSERT_EQ(clip.ReadMonoFrames(0, out), 2u);
  EXPECT_FLOAT_EQ(out[0], 2000.0f / 32768.0f);
  EXPECT_FLOAT_EQ(out[1], -2000.0f / 32768.0f);
  // At 10 Hz, 0.1 s is frame 1 with one frame left, and 0.2 s is frame 2, just past the end. A
  // start before the clip reads nothing either.
  EXPECT_EQ(clip.ReadMonoAt(0.1, out), 1u);
  EXPECT_EQ(clip.ReadMonoAt(0.2, out), 0u);
  EXPECT_EQ(clip.ReadMonoFrames(-1, out), 0u);
  EXPECT_DOUBLE_EQ(clip.Length(), 0.2);
}

// A canonical 44-byte WAV header for 16-bit PCM.
std::vector<char> WavHeader(std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes) {
  // The fields are copied in the machine's own byte order, which matches WAV on a little-endian
  // host. `dataBytes` is only what the header claims; no samples are added here.
  std::vector<char> out(44);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(out.data() + at, &v, 2); };
  std::memcpy(out.data(), "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes, hence 36 and not 44. It wraps for huge claims:
  // 0xfffffff0 + 36 gives 20.
  put32(4, 36 + dataBytes);
  std::memcpy(out.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, channels);
  put32(24, rate);
  put32(28, rate * channels * 2);
  put16(32, static_cast<std::uint16_t>(channels * 2));
  put16(34, 16);
  std::memcpy(out.data() + 36, "data", 4);
  put32(40, dataBytes);
  return out;
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture; those that need
// a file on disk use the folder passed in.
struct BadInput {
  const char* name;
  std::vector<char> (*make)(const TempAudioDir&);
};

// Appends zero samples without touching the header, so the real size and the claimed size can
// differ.
std::vector<char> WithSamples(std::vector<char> header, std::size_t bytes) {
  header.resize(header.size() + bytes, 0);
  return header;
}

class BadAudio : public ::testing::TestWithParam<BadInput> {};

// Bad data either fails with AudioDecodeError or gives a clip of length 0,
// which every caller rejects; never a crash or another exception type.
TEST_P(BadAudio, IsRejectedCleanly) {
  TempAudioDir dir;
  const std::vector<char> bytes = GetParam().make(dir);
  // Every input gets the .mp3 name, whatever its real format.
  test::WriteBytes(dir / "bad.mp3", bytes);
  for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
    try {
      const AudioClipPtr clip = fromMemory
                                    ? AudioDecoder::DecodeMemory(std::as_bytes(std::span(bytes)))
                                    : AudioDecoder::DecodeFile(dir / "bad.mp3");
      // The bound lets short clips through as well as empty ones, since some inputs hold a few
      // real frames. It catches a clip whose length follows a false header.
      EXPECT_LT(clip->Length(), 0.5) << "memory=" << fromMemory;
    } catch (const AudioDecodeError& e) {
      // Only this type is caught; another exception leaves the test body and GoogleTest reports a
      // failure.
      EXPECT_FALSE(std::string(e.what()).empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadAudio,
    ::testing::Values(
        BadInput{"Empty", [](const TempAudioDir&) { return std::vector<char>{}; }},
        BadInput{"RandomBytes",
                 [](const TempAudioDir&) {
                   // The fixed seed gives the same 20000 bytes on every run, so a failure can be
                   // repeated.
                   std::mt19937 random(7);
                   std::vector<char> out(20000);
                   for (char& c : out) c = static_cast<char>(random());
                   return out;
                 }},
        BadInput{"TruncatedMp3",
                 [](const TempAudioDir& dir) {
                   test::WriteClickTrack(dir / "full.mp3", test::kMp3, {44100, 2, 0.4, {0.1}});
                   std::vector<char> bytes = test::ReadBytes(dir / "full.mp3");
                   // The whole track lasts 0.4 s, so whatever decodes from the first third stays
                   // below the 0.5 s bound.
                   bytes.resize(bytes.size() / 3);
                   return bytes;
                 }},
        BadInput{"BrokenWavHeader",
                 [](const TempAudioDir&) {
                   std::vector<char> bytes = WithSamples(WavHeader(44100, 2, 4000), 4000);
                   // Offset 12 holds the "fmt " chunk name; renaming it hides the format while the
                   // sample data stays in place.
                   std::memcpy(bytes.data() + 12, "fmX ", 4);
                   return bytes;
                 }},
        BadInput{
            "AbsurdRate",
            [](const TempAudioDir&) { return WithSamples(WavHeader(0x7fffffff, 1, 4000), 4000); }},
        BadInput{"ZeroRate",
                 [](const TempAudioDir&) { return WithSamples(WavHeader(0, 1, 4000), 4000); }},
        BadInput{
            "AbsurdChannels",
            [](const TempAudioDir&) { return WithSamples(WavHeader(44100, 1000, 4000), 4000); }},
        BadInput{"FloatWavFullOfNaN",
                 [](const TempAudioDir& dir) {
                   // libsndfile writes this one because WavHeader only describes 16-bit PCM, which
                   // cannot hold a NaN. 800 frames at 8000 Hz last 0.1 s, within the bound if they
                   // decode.
                   SF_INFO format{};
                   format.samplerate = 8000;
                   format.channels = 1;
                   format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
                   SNDFILE* file = sf_open((dir / "nan.wav").c_str(), SFM_WRITE, &format);
                   const std::vector<float> nan(800, std::numeric_limits<float>::quiet_NaN());
                   sf_writef_float(file, nan.data(), static_cast<sf_count_t>(nan.size()));
                   sf_close(file);
                   return test::ReadBytes(dir / "nan.wav");
                 }},
        BadInput{"HeaderClaimsHugeData",
                 [](const TempAudioDir&) {
                   // 400 bytes of 16-bit stereo are 100 frames, about 2 ms, while the header
                   // claims over 24,000 seconds. Trusting the claim would break the length bound.
                   return WithSamples(WavHeader(44100, 2, 0xfffffff0u), 400);
                 }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sqg
