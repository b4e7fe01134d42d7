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

#include "engine/audio/DecodeBudget.hpp"

namespace sqg {

namespace {

// Whole clips are capped at an hour of 48 kHz stereo: nothing longer is a
// song, and a lying header must not make us reserve gigabytes.
constexpr std::int64_t kMaxSamples = std::int64_t{48000} * 2 * 3600;
constexpr sf_count_t kChunkFrames = 8192;

// Reads from a byte range for libsndfile's virtual I/O; every byte read
// counts as progress.
struct MemoryStream {
  const std::byte* data;
  sf_count_t size;
  DecodeProgress* progress;
  sf_count_t position = 0;
};

sf_count_t MemLength(void* user) {
  return static_cast<MemoryStream*>(user)->size;
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* stream = static_cast<MemoryStream*>(user);
  sf_count_t target = offset;
  if (whence == SEEK_CUR) {
    target = stream->position + offset;
  } else if (whence == SEEK_END) {
    target = stream->size + offset;
  }
  if (target < 0 || target > stream->size) {
    return -1;
  }
  stream->position = target;
  return target;
}

sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* stream = static_cast<MemoryStream*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(stream->size - stream->position, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) {
    std::memcpy(out, stream->data + stream->position, static_cast<std::size_t>(n));
  }
  stream->position += n;
  stream->progress->Advance(static_cast<std::uint64_t>(n));
  return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t MemTell(void* user) {
  return static_cast<MemoryStream*>(user)->position;
}

// Integer sources come back as v / 32768, so this restores them exactly.
// Float files may hold NaN, which has no 16-bit value: it becomes silence.
std::int16_t ToPcm16(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  const float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
  return static_cast<std::int16_t>(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f);
}

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// The same for an open file, read with pread so that the position is ours.
struct FileStream {
  int fd;
  sf_count_t size;
  DecodeProgress* progress;
  sf_count_t position = 0;
};

sf_count_t FileLength(void* user) { return static_cast<FileStream*>(user)->size; }

sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
  auto* stream = static_cast<FileStream*>(user);
  sf_count_t target = offset;
  if (whence == SEEK_CUR) {
    target = stream->position + offset;
  } else if (whence == SEEK_END) {
    target = stream->size + offset;
  }
  if (target < 0 || target > stream->size) {
    return -1;
  }
  stream->position = target;
  return target;
}

sf_count_t FileRead(void* out, sf_count_t count, void* user) {
  auto* stream = static_cast<FileStream*>(user);
  const sf_count_t wanted = std::clamp<sf_count_t>(stream->size - stream->position, 0, std::max<sf_count_t>(count, 0));
  sf_count_t done = 0;
  while (done < wanted) {
    const ssize_t got = ::pread(stream->fd, static_cast<char*>(out) + done, static_cast<std::size_t>(wanted - done),
                                static_cast<off_t>(stream->position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  stream->position += done;
  stream->progress->Advance(static_cast<std::uint64_t>(done));
  return done;
}

sf_count_t FileTell(void* user) { return static_cast<FileStream*>(user)->position; }

// Closes the file on every way out; declared before the libsndfile handle,
// so it closes after libsndfile lets go.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

AudioClipPtr ReadAll(SNDFILE* raw, const SF_INFO& info, const std::string& name, DecodeProgress& progress) {
  SndfileHandle file(raw);
  if (info.channels < 1 || info.channels > AudioDecoder::kMaxChannels) {
    throw AudioDecodeError("Unsupported channel count " + std::to_string(info.channels) + " in " + name);
  }
  if (info.samplerate < AudioDecoder::kMinFrequency || info.samplerate > AudioDecoder::kMaxFrequency) {
    throw AudioDecodeError("Unsupported sample rate " + std::to_string(info.samplerate) + " in " + name);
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
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * channels));
  while (true) {
    if (progress.Cancelled()) {
      throw AudioDecodeError("Decoding cancelled: " + name);
    }
    const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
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
                   samples.begin() + static_cast<std::ptrdiff_t>(filled), ToPcm16);
  }
  // Giving back spare room copies the clip, so only do it when it is worth it.
  if (samples.capacity() - samples.size() > samples.size() / 8) {
    samples.shrink_to_fit();
  }
  return std::make_shared<const AudioClip>(name, info.samplerate, info.channels, std::move(samples));
}

std::string OpenError(const std::string& name) {
  std::string message = "Cannot decode " + name + ": unsupported or damaged audio data";
  // libsndfile's own text helps for broken headers, but after trying every
  // format on junk it claims the (existing) file is "not a regular file",
  // which only misleads.
  const std::string detail = sf_strerror(nullptr);
  if (sf_error(nullptr) != SF_ERR_SYSTEM && detail.find("not a regular file") == std::string::npos) {
    message += " (" + detail + ")";
  }
  return message;
}

}  // namespace

// Both entry points decode under a budget: a damaged file that makes the
// codec spin is abandoned with an error instead of hanging its caller.
AudioClipPtr AudioDecoder::DecodeFile(const std::filesystem::path& path, const std::atomic<bool>* cancel) {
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
        FileStream stream{fd, static_cast<sf_count_t>(status.st_size), &progress};
        SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, MemWrite, FileTell};
        SF_INFO info{};
        SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &stream);
        if (sound == nullptr) {
          throw AudioDecodeError(OpenError(path.string()));
        }
        return ReadAll(sound, info, path.filename().string(), progress);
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
        MemoryStream stream{bytes->data(), static_cast<sf_count_t>(bytes->size()), &progress};
        SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
        SF_INFO info{};
        SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
        if (file == nullptr) {
          throw AudioDecodeError(OpenError(name));
        }
        return ReadAll(file, info, name, progress);
      },
      name, cancel);
}

}  // namespace sqg
