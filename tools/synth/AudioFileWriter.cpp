/*
 * Encodes an in-memory stereo buffer to a file through libsndfile, creating missing parent folders
 * first. Samples are interleaved in fixed-size chunks, so the extra memory does not grow with the
 * length of the song. A failed open or a short write throws std::runtime_error carrying
 * libsndfile's own message, and the handle is closed during unwinding too.
 */
#include "tools/synth/AudioFileWriter.hpp"

#include <memory>
#include <stdexcept>
#include <vector>

#include <sndfile.h>

namespace sqg {

AudioFileWriter::Format AudioFileWriter::FormatForPath(const std::filesystem::path& path) {
  // The comparison is case-sensitive, so "take.WAV" selects Ogg.
  return path.extension() == ".wav" ? Format::Wav : Format::Ogg;
}

void AudioFileWriter::Write(const StereoBuffer& buffer, const std::filesystem::path& path,
                            Format format) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(buffer.sampleRate);
  info.channels = 2;
  info.format = format == Format::Ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                                      : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_WRITE, &info),
                                                   sf_close);
  if (!file)
    throw std::runtime_error("cannot write audio file " + path.string() + ": " +
                             sf_strerror(nullptr));
  // The quality must be set before the first frames are written, while the encoder can still take
  // it.
  if (format == Format::Ogg) {
    double quality = 0.5;
    sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  }
  constexpr std::size_t kChunk = 4096;
  std::vector<float> interleaved(kChunk * 2);
  for (std::size_t start = 0; start < buffer.Frames(); start += kChunk) {
    // The last chunk may be short: 10000 frames go out as 4096, 4096 and 1808.
    const std::size_t count = std::min(kChunk, buffer.Frames() - start);
    for (std::size_t i = 0; i < count; ++i) {
      interleaved[2 * i] = buffer.left[start + i];
      interleaved[2 * i + 1] = buffer.right[start + i];
    }
    const auto frames = static_cast<sf_count_t>(count);
    if (sf_writef_float(file.get(), interleaved.data(), frames) != frames) {
      throw std::runtime_error("cannot write audio file " + path.string() + ": " +
                               sf_strerror(file.get()));
    }
  }
}

}  // namespace sqg
