#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioStream.hpp"

namespace sqg {

// Mono frames of a streamed song read as from a whole clip
// (AudioClip::ReadMonoFrames), while holding only a window of the most
// recent ones: a reader going forward, as the beat analysis does, decodes
// each frame once; one jumping back past the window seeks the stream.
// Memory stays the window's whatever the song's length.
class MonoStreamReader {
 public:
  // About 24 s of 44.1 kHz mono.
  static constexpr std::int64_t kDefaultWindowFrames = std::int64_t{1} << 20;

  explicit MonoStreamReader(std::unique_ptr<AudioStream> stream,
                            std::int64_t windowFrames = kDefaultWindowFrames);

  const AudioStream& Stream() const { return *m_stream; }
  double Length() const;

  // As AudioClip::ReadMonoFrames: up to out.size() frames (the channels'
  // average in -1..1) from `firstFrame`; none outside the song. A read longer
  // than the window is cut to it.
  std::size_t ReadMonoFrames(std::int64_t firstFrame, std::span<float> out);

 private:
  bool DecodeMore();

  std::unique_ptr<AudioStream> m_stream;
  std::vector<float> m_window;  // a ring: frame f sits at f % size
  std::int64_t m_start = 0;     // first frame held
  std::int64_t m_end = 0;       // one past the last frame held; the stream's position
  std::vector<std::int16_t> m_chunk;
};

}  // namespace sqg
