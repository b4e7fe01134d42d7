#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioStream.hpp"
#include "engine/audio/FileSlice.hpp"
#include "tests/engine/audio/AudioFixtures.hpp"

namespace sqg {
namespace {

using test::ClickTrack;
using test::TempAudioDir;

// A song stored as a package stores it: between other bytes, at an offset
// that is no multiple of the slice's blocks.
struct Package {
  std::filesystem::path path;
  std::vector<char> song;
  std::uint64_t offset = 0;

  std::shared_ptr<const FileSlice> Open() const {
    return FileSlice::Open(path, offset, song.size(),
                           FileSlice::Sha256Hex(std::as_bytes(std::span(song))));
  }
};

Package Pack(const TempAudioDir& dir, const std::string& name, int format,
             const ClickTrack& track) {
  Package package;
  test::WriteClickTrack(dir / name, format, track);
  package.song = test::ReadBytes(dir / name);
  std::vector<char> bytes(70001, 'a');
  package.offset = bytes.size();
  bytes.insert(bytes.end(), package.song.begin(), package.song.end());
  bytes.insert(bytes.end(), 3000, 'z');
  package.path = dir / (name + ".pack");
  test::WriteBytes(package.path, bytes);
  return package;
}

// Plays one clip on a mixer of its own through a seek, keeping the left channel.
std::vector<float> Play(AudioClipPtr clip) {
  AudioMixer mixer{48000};
  AudioSource source(mixer);
  source.SetClip(std::move(clip));
  std::vector<float> left;
  std::vector<float> out(512 * AudioMixer::kOutputChannels);
  const auto mix = [&](int blocks) {
    for (int n = 0; n < blocks; ++n) {
      mixer.Mix(out.data(), 512);
      mixer.Update();
      for (int i = 0; i < 512; ++i)
        left.push_back(out[static_cast<std::size_t>(i) * AudioMixer::kOutputChannels]);
    }
  };
  source.Play();
  mix(100);
  source.SetTime(source.Clip()->Length() - 0.5);
  mix(60);
  return left;
}

struct SliceCase {
  const char* file;
  int format;
  double seconds;
};

class SlicedMusic : public ::testing::TestWithParam<SliceCase> {};

// Music read in place from its slice of a package plays the samples it plays
// from its bytes in memory, streamed or (short) decoded whole.
TEST_P(SlicedMusic, PlaysAsFromItsWholeBytes) {
  TempAudioDir dir;
  const Package package =
      Pack(dir, GetParam().file, GetParam().format,
           ClickTrack{8000, 1, GetParam().seconds, {0.5, GetParam().seconds - 0.3}});
  const AudioClipPtr fromMemory =
      AudioDecoder::LoadMusicMemory(std::as_bytes(std::span(package.song)), "song");
  const AudioClipPtr fromSlice = AudioDecoder::LoadMusicSlice(package.Open(), "song");
  EXPECT_EQ(fromSlice->IsStreamed(), GetParam().seconds >= AudioDecoder::kStreamSeconds);
  ASSERT_EQ(fromSlice->Samples(), fromMemory->Samples());
  const std::vector<float> expected = Play(fromMemory);
  EXPECT_EQ(Play(fromSlice), expected);
  EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Formats, SlicedMusic,
                         ::testing::Values(SliceCase{"long.wav", test::kWav, 61.0},
                                           SliceCase{"long.ogg", test::kOgg, 61.0},
                                           SliceCase{"long.mp3", test::kMp3, 61.0},
                                           SliceCase{"short.ogg", test::kOgg, 3.0}),
                         [](const auto& row) {
                           std::string name = row.param.file;
                           name[name.find('.')] = '_';
                           return name;
                         });

// A slice is only opened over the bytes it was promised.
TEST(FileSlice, RefusesMissingShortAndChangedBytes) {
  TempAudioDir dir;
  const Package package = Pack(dir, "s.wav", test::kWav, ClickTrack{8000, 1, 1.0, {0.5}});
  const std::string digest = FileSlice::Sha256Hex(std::as_bytes(std::span(package.song)));
  const struct {
    std::filesystem::path path;
    std::uint64_t offset;
    std::uint64_t size;
    std::string digest;
    FileSlice::Error::Kind kind;
  } cases[] = {
      {dir / "missing.pack", package.offset, package.song.size(), digest,
       FileSlice::Error::Kind::Unreadable},
      {package.path, package.offset, package.song.size() + 4000, digest,
       FileSlice::Error::Kind::Truncated},
      {package.path, ~std::uint64_t{0}, 10, digest, FileSlice::Error::Kind::Truncated},
      {package.path, package.offset + 1, package.song.size(), digest,
       FileSlice::Error::Kind::Mismatch},
  };
  for (const auto& c : cases) {
    try {
      FileSlice::Open(c.path, c.offset, c.size, c.digest);
      ADD_FAILURE() << "opened at " << c.offset;
    } catch (const FileSlice::Error& e) {
      EXPECT_EQ(e.GetKind(), c.kind) << e.what();
    }
  }
}

// Once checked, a slice reads the bytes it was checked with: a file put in
// the package's place is not read, and bytes changed in the file itself end
// the data before them instead of reaching the decoder.
TEST(FileSlice, ReadsOnlyTheBytesItChecked) {
  TempAudioDir dir;
  const Package package = Pack(dir, "s.wav", test::kWav, ClickTrack{8000, 1, 30.0, {0.5, 29.0}});
  const AudioClipPtr decoded =
      AudioDecoder::DecodeMemory(std::as_bytes(std::span(package.song)), "s");
  const auto readAll = [](const std::shared_ptr<const FileSlice>& slice) {
    const auto stream = AudioStream::Open(slice, "s");
    std::vector<std::int16_t> samples(static_cast<std::size_t>(stream->Frames()));
    samples.resize(static_cast<std::size_t>(stream->Read(samples.data(), stream->Frames())));
    return samples;
  };

  const auto replaced = package.Open();
  const Package other = Pack(dir, "t.wav", test::kWav, ClickTrack{8000, 1, 30.0, {3.0}});
  std::filesystem::rename(other.path, package.path);
  const std::vector<std::int16_t> whole(decoded->Data().begin(), decoded->Data().end());
  EXPECT_EQ(readAll(replaced), whole);

  const Package again = Pack(dir, "s.wav", test::kWav, ClickTrack{8000, 1, 30.0, {0.5, 29.0}});
  const auto changed = again.Open();
  const std::uint64_t block = 3;
  {
    std::FILE* file = std::fopen(again.path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, static_cast<long>(again.offset + block * FileSlice::kBlockBytes + 10),
               SEEK_SET);
    std::fputc('!', file);
    std::fclose(file);
  }
  const std::vector<std::int16_t> read = readAll(changed);
  ASSERT_LT(read.size(), whole.size());
  // Everything before the changed block was read, and it is what it was.
  EXPECT_GE(read.size() * sizeof(std::int16_t) + 44, block * FileSlice::kBlockBytes);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), whole.begin()));
}

}  // namespace
}  // namespace sqg
