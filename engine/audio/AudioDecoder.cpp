#include "engine/audio/AudioDecoder.hpp"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/AudioStream.hpp"
#include "engine/audio/ByteSource.hpp"
#include "engine/audio/CodecDecoders.hpp"
#include "engine/audio/CodecHooks.hpp"
#include "engine/audio/DecodeBudget.hpp"

namespace sqg {

namespace {

constexpr std::int64_t kMaxSamples = AudioDecoder::kMaxSamples;
constexpr sf_count_t kDecodeChunkFrames = 8192;

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Closes the file on every way out; declared before the libsndfile handle,
// so it closes after libsndfile lets go.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

AudioClipPtr ReadAll(SNDFILE* raw, const SF_INFO& info, const std::string& name,
                     DecodeProgress& progress) {
  SndfileHandle file(raw);
  if (info.channels < 1 || info.channels > AudioDecoder::kMaxChannels) {
    throw AudioDecodeError("Unsupported channel count " + std::to_string(info.channels) + " in " +
                           name);
  }
  if (info.samplerate < AudioDecoder::kMinFrequency ||
      info.samplerate > AudioDecoder::kMaxFrequency) {
    throw AudioDecodeError("Unsupported sample rate " + std::to_string(info.samplerate) + " in " +
                           name);
  }
  const auto channels = static_cast<std::int64_t>(info.channels);
  std::vector<std::int16_t> samples;
  // The frame count is a hint only (unknown for some MP3s, wrong in broken
  // headers); reading until the decoder stops is what counts. Reserving the
  // hinted size keeps a long song from being copied as the buffer grows.
  if (info.frames > 0 && info.frames < kMaxSamples / channels) {
    samples.reserve(static_cast<std::size_t>(info.frames * channels));
  }
  // Decoders hand out float; converting here, with clipping, is faster than
  // libsndfile's own 16-bit path and keeps codec overshoot from wrapping.
  std::vector<float> chunk(static_cast<std::size_t>(kDecodeChunkFrames * channels));
  while (true) {
    if (progress.Cancelled()) {
      throw AudioDecodeError("Decoding cancelled: " + name);
    }
    const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kDecodeChunkFrames);
    if (got <= 0) {
      break;
    }
    progress.Advance(static_cast<std::uint64_t>(got));
    if (static_cast<std::int64_t>(samples.size()) + got * channels > kMaxSamples) {
      throw AudioDecodeError("Audio too long: " + name);
    }
    const std::size_t filled = samples.size();
    samples.resize(filled + static_cast<std::size_t>(got * channels));
    std::transform(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * channels),
                   samples.begin() + static_cast<std::ptrdiff_t>(filled), codec_hooks::ToPcm16);
  }
  // Giving back spare room copies the clip, so only do it when it is worth it.
  if (samples.capacity() - samples.size() > samples.size() / 8) {
    samples.shrink_to_fit();
  }
  return std::make_shared<const AudioClip>(name, info.samplerate, info.channels,
                                           std::move(samples));
}

std::string OpenError(const std::string& name) {
  std::string message = "Cannot decode " + name + ": unsupported or damaged audio data";
  // libsndfile's own text helps for broken headers, but after trying every
  // format on junk it claims the (existing) file is "not a regular file",
  // which only misleads.
  const std::string detail = sf_strerror(nullptr);
  if (sf_error(nullptr) != SF_ERR_SYSTEM &&
      detail.find("not a regular file") == std::string::npos) {
    message += " (" + detail + ")";
  }
  return message;
}

// Ogg Vorbis and MP3 go to their own codec libraries; the rest, and data
// they turn down, to libsndfile. `label` names the data in open errors.
AudioClipPtr DecodeSource(ByteSource& source, const std::string& name, const std::string& label,
                          DecodeProgress& progress) {
  switch (CodecDecoders::Sniff(source)) {
    case CodecDecoders::Format::Vorbis:
      return CodecDecoders::DecodeVorbis(source, name, progress);
    case CodecDecoders::Format::Mp3:
      return CodecDecoders::DecodeMp3(source, name, progress);
    case CodecDecoders::Format::Other:
      break;
  }
  SF_VIRTUAL_IO io = codec_hooks::Sndfile();
  SF_INFO info{};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &source);
  if (sound == nullptr) {
    throw AudioDecodeError(OpenError(label));
  }
  return ReadAll(sound, info, name, progress);
}

}  // namespace

// Both entry points decode under a budget: a damaged file that makes the
// codec spin is abandoned with an error instead of hanging its caller.
AudioClipPtr AudioDecoder::DecodeFile(const std::filesystem::path& path,
                                      const std::atomic<bool>* cancel) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw AudioDecodeError("Cannot open audio file: " + path.string());
  }
  return DecodeBudget::Run(
      [path](DecodeProgress& progress) {
        const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
        const int fd = file.fd;
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
          throw AudioDecodeError("Cannot open audio file: " + path.string());
        }
        ByteSource source = ByteSource::File(fd, status.st_size, progress);
        return DecodeSource(source, path.filename().string(), path.string(), progress);
      },
      path.filename().string(), cancel);
}

AudioClipPtr AudioDecoder::DecodeMemory(std::span<const std::byte> data, const std::string& name,
                                        const std::atomic<bool>* cancel) {
  if (data.empty()) {
    throw AudioDecodeError("Cannot decode " + name + ": no data");
  }
  // A copy: a decode given up on may still be reading after this returns.
  auto bytes = std::make_shared<const std::vector<std::byte>>(data.begin(), data.end());
  return DecodeBudget::Run(
      [bytes, name](DecodeProgress& progress) {
        ByteSource source =
            ByteSource::Memory(bytes->data(), static_cast<std::int64_t>(bytes->size()), progress);
        return DecodeSource(source, name, name, progress);
      },
      name, cancel);
}

namespace {

// Opening a stream reads headers (an MP3 is scanned for its length), which a
// damaged file could make spin, so it runs under the decode budget too.
AudioClipPtr StreamedOrNull(AudioClip::StreamOpener opener, const std::string& name,
                            const std::atomic<bool>* cancel) {
  return DecodeBudget::Run(
      [opener = std::move(opener), name](DecodeProgress& progress) -> AudioClipPtr {
        AudioClipPtr clip = AudioClip::Streamed(name, opener);
        progress.Advance(1);
        return clip->Length() >= AudioDecoder::kStreamSeconds ? clip : nullptr;
      },
      name, cancel);
}

}  // namespace

AudioClipPtr AudioDecoder::LoadMusicFile(const std::filesystem::path& path,
                                         const std::atomic<bool>* cancel) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw AudioDecodeError("Cannot open audio file: " + path.string());
  if (AudioClipPtr clip = StreamedOrNull([path] { return AudioStream::Open(path); },
                                         path.filename().string(), cancel)) {
    return clip;
  }
  return DecodeFile(path, cancel);
}

AudioClipPtr AudioDecoder::LoadMusicMemory(std::span<const std::byte> data, const std::string& name,
                                           const std::atomic<bool>* cancel) {
  return LoadMusicMemory(std::vector<std::byte>(data.begin(), data.end()), name, cancel);
}

AudioClipPtr AudioDecoder::LoadMusicMemory(std::vector<std::byte>&& data, const std::string& name,
                                           const std::atomic<bool>* cancel) {
  if (data.empty()) throw AudioDecodeError("Cannot decode " + name + ": no data");
  auto bytes = std::make_shared<const std::vector<std::byte>>(std::move(data));
  if (AudioClipPtr clip =
          StreamedOrNull([bytes, name] { return AudioStream::Open(bytes, name); }, name, cancel)) {
    return clip;
  }
  return DecodeMemory(*bytes, name, cancel);
}

AudioClipPtr AudioDecoder::LoadMusicSlice(std::shared_ptr<const FileSlice> slice,
                                          const std::string& name,
                                          const std::atomic<bool>* cancel) {
  if (!slice || slice->Size() == 0) throw AudioDecodeError("Cannot decode " + name + ": no data");
  if (AudioClipPtr clip =
          StreamedOrNull([slice, name] { return AudioStream::Open(slice, name); }, name, cancel)) {
    return clip;
  }
  return DecodeBudget::Run(
      [slice, name](DecodeProgress& progress) {
        ByteSource source = ByteSource::Slice(slice, progress);
        return DecodeSource(source, name, name, progress);
      },
      name, cancel);
}

}  // namespace sqg
