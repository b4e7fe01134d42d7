#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/DecodeBudget.hpp"
#include "engine/audio/FileSlice.hpp"

namespace sqg {

// A song decoded a piece at a time, for work that reads it through once and
// must not hold it whole (the chart generator over a long file). The codec is
// chosen as AudioDecoder chooses it: libvorbisfile, libmpg123 or libsndfile.
// Progress() counts bytes read and frames made, so a caller can tell a
// decoder that stopped advancing from a slow one.
class AudioStream {
 public:
  // Throws AudioDecodeError for a missing, unreadable or undecodable file.
  static std::unique_ptr<AudioStream> Open(const std::filesystem::path& path);
  // Over encoded bytes in memory, which the stream keeps alive.
  static std::unique_ptr<AudioStream> Open(std::shared_ptr<const std::vector<std::byte>> bytes,
                                           const std::string& name);
  // Over a checked slice of a file (a song inside a package), which the
  // stream keeps open; a block that fails its check ends the stream there.
  static std::unique_ptr<AudioStream> Open(std::shared_ptr<const FileSlice> slice,
                                           const std::string& name);
  virtual ~AudioStream() = default;

  int Frequency() const { return m_frequency; }
  int Channels() const { return m_channels; }
  // The length in frames, exact for every format the game reads (an MP3 is
  // scanned for it when opened).
  std::int64_t Frames() const { return m_frames; }
  const DecodeProgress& Progress() const { return m_progress; }

  // Decodes up to `frames` frames of interleaved 16-bit samples into `out`
  // (frames * Channels() values); returns how many, 0 at the end.
  virtual std::int64_t Read(std::int16_t* out, std::int64_t frames) = 0;
  // Moves to a frame; the next Read starts there. False when it cannot.
  virtual bool Seek(std::int64_t frame) = 0;

 protected:
  AudioStream() = default;
  void SetShape(int frequency, int channels, std::int64_t frames);
  DecodeProgress m_progress;

 private:
  int m_frequency = 0;
  int m_channels = 0;
  std::int64_t m_frames = 0;
};

}  // namespace sqg
