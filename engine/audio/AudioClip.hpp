#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sqg {

class AudioClip;
class AudioStream;
class MonoStreamReader;

// Clips are immutable once decoded; the mixer, the analysis and any number of
// sources share one copy of the samples through this pointer.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decoded audio held as 16-bit interleaved samples: a ten-minute stereo song
// costs about 100 MB as float but 50 MB in this form, and the mixer converts
// on the fly at no measurable cost.
//
// A long clip (a song) may instead be streamed: it holds no samples, only a
// way to open its encoded data, and whoever plays or reads it decodes it a
// piece at a time (each mixer voice through a StreamCursor of its own).
class AudioClip {
 public:
  using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;

  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
  // A streamed clip; `opener` is called now for the clip's shape and again
  // for every reader. Throws what the opener throws.
  static AudioClipPtr Streamed(std::string name, StreamOpener opener);
  // Only Streamed can make the tag; public so that make_shared reaches it.
  struct StreamedTag {
   private:
    friend class AudioClip;
    StreamedTag() = default;
  };
  AudioClip(StreamedTag, std::string name, StreamOpener opener, const AudioStream& first);
  ~AudioClip();

  bool IsStreamed() const { return static_cast<bool>(m_opener); }
  // A new stream from the start of a streamed clip (nullptr for a decoded one).
  std::unique_ptr<AudioStream> OpenStream() const;

  const std::string& Name() const { return m_name; }
  // Sample rate in Hz.
  int Frequency() const { return m_frequency; }
  int Channels() const { return m_channels; }
  // Number of sample frames (one sample per channel each).
  std::int64_t Samples() const { return m_frames; }
  // Length in seconds, derived from the decoded frames.
  double Length() const;

  // Interleaved samples, Samples() * Channels() values; empty when streamed.
  std::span<const std::int16_t> Data() const { return m_samples; }

  // Writes up to out.size() mono frames (the average of all channels, in
  // -1..1) starting at frame `firstFrame`; returns how many were written.
  // Positions outside the clip write nothing. A streamed clip decodes them
  // through a window of its own, so one reader at a time (the main thread).
  std::size_t ReadMonoFrames(std::int64_t firstFrame, std::span<float> out) const;

  // Mono frames starting at a time position in seconds.
  std::size_t ReadMonoAt(double seconds, std::span<float> out) const;

 private:
  std::string m_name;
  int m_frequency;
  int m_channels;
  std::int64_t m_frames;
  std::vector<std::int16_t> m_samples;
  StreamOpener m_opener;
  mutable std::unique_ptr<MonoStreamReader> m_mono;
};

}  // namespace sqg
