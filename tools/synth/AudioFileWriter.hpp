#pragma once

#include <filesystem>

#include "tools/synth/SongRenderer.hpp"

namespace sqg {

// Encodes a rendered buffer with libsndfile: Ogg Vorbis for the game, WAV
// (16-bit) when an exact copy of the samples is wanted.
class AudioFileWriter {
 public:
  enum class Format { Ogg, Wav };

  static void Write(const StereoBuffer& buffer, const std::filesystem::path& path, Format format);
  // Ogg unless the path ends in ".wav".
  static Format FormatForPath(const std::filesystem::path& path);
};

}  // namespace sqg
