#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/FileSlice.hpp"

namespace sqg {

// Raised for data that is not audio we can play: unknown or broken formats,
// absurd sample rates or channel counts, unreadable files.
class AudioDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns encoded audio (WAV, FLAC, Ogg Vorbis, MP3) into a clip. The format is
// recognised from the data itself, never from the file name. A file that
// opens but holds no samples gives a clip of length 0, which callers reject.
class AudioDecoder {
 public:
  static constexpr int kMaxChannels = 8;
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 384000;
  // Whole clips are capped at an hour of 48 kHz stereo: nothing longer is a
  // song, and a lying header must not make us reserve gigabytes.
  static constexpr std::int64_t kMaxSamples = std::int64_t{48000} * 2 * 3600;

  // `cancel`, when given, is polled between chunks; once set, decoding stops
  // with AudioDecodeError, so a worker can be joined without waiting for a
  // whole song. A decode that stops advancing (no byte read, no frame made)
  // for DecodeBudget::kDefaultStall is given up with AudioDecodeError too.
  static AudioClipPtr DecodeFile(const std::filesystem::path& path,
                                 const std::atomic<bool>* cancel = nullptr);
  // `name` labels the clip and the error messages.
  static AudioClipPtr DecodeMemory(std::span<const std::byte> data,
                                   const std::string& name = "memory",
                                   const std::atomic<bool>* cancel = nullptr);

  // Music: audio of kStreamSeconds or more becomes a streamed clip (decoded
  // as it plays, so memory does not grow with the song), anything shorter is
  // decoded whole. The memory form keeps a copy of the encoded bytes.
  static constexpr double kStreamSeconds = 60.0;
  static AudioClipPtr LoadMusicFile(const std::filesystem::path& path,
                                    const std::atomic<bool>* cancel = nullptr);
  static AudioClipPtr LoadMusicMemory(std::span<const std::byte> data, const std::string& name,
                                      const std::atomic<bool>* cancel = nullptr);
  // The same, keeping the bytes given instead of a copy of them.
  static AudioClipPtr LoadMusicMemory(std::vector<std::byte>&& data, const std::string& name,
                                      const std::atomic<bool>* cancel = nullptr);
  // From a checked slice of a file (a song inside a package): streamed from
  // the file as it plays, so the song's bytes are never held; a short one is
  // decoded whole from it.
  static AudioClipPtr LoadMusicSlice(std::shared_ptr<const FileSlice> slice,
                                     const std::string& name,
                                     const std::atomic<bool>* cancel = nullptr);
};

}  // namespace sqg
