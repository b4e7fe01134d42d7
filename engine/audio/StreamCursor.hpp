#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioStream.hpp"

namespace sqg {

// One voice's way through a streamed clip: a worker thread decodes ahead of
// the playback position into a ring of 16-bit frames, and the audio thread
// takes frames out of it without locking or allocating. A jump (play, seek,
// loop) the ring does not cover asks the worker to seek; until the frames
// arrive the voice hears silence, unless the caller may wait (a headless
// device mixing on the main thread waits, so that runs stay deterministic).
//
// A looping voice never jumps at its loop point: the worker decodes past the
// clip's end from its start again, so the ring holds both sides of the seam.
// The ring counts frames along the voice's way (a second pass through the
// clip goes on from its length), and a clip frame asked for is taken as the
// one of the pass nearest the reader.
//
// Threads: Fetch on the audio thread; Prefetch, construction and
// destruction on the main thread. Only the worker touches the decoder.
class StreamCursor {
 public:
  // About 6 s of 44.1 kHz audio ahead.
  static constexpr std::int64_t kRingFrames = std::int64_t{1} << 18;

  // The clip must outlive the cursor; its stream is opened on the worker,
  // so a slow open (an MP3 scanned for its length) never holds the caller.
  explicit StreamCursor(const AudioClip& clip, std::int64_t ringFrames = kRingFrames);
  ~StreamCursor();
  StreamCursor(const StreamCursor&) = delete;
  StreamCursor& operator=(const StreamCursor&) = delete;

  // Audio thread. Writes `frames` frames from clip frame `first` as stereo
  // float (mono on both sides, channels past the second dropped) to `out`;
  // frames not decoded yet are silent. Returns the frames that were there.
  long Fetch(std::int64_t first, long frames, float* out, bool mayWait) noexcept;
  // Main thread: the voice is about to play from `frame`; decoding starts there.
  void Prefetch(std::int64_t frame) noexcept;
  // Main thread: whether decoding goes on from the start at the clip's end.
  void SetLoop(bool loop) noexcept { m_loop.store(loop, std::memory_order_release); }

 private:
  void Work();
  bool Covers(std::int64_t first, long frames) const noexcept;
  // The frame along the ring's way of clip frame `frame`: in the reader's pass or the next.
  std::int64_t AlongTheWay(std::int64_t frame) const noexcept;
  void RequestSeek(std::int64_t frame) noexcept;

  const AudioClip& m_clip;
  std::unique_ptr<AudioStream> m_stream;  // the worker's
  const int m_channels;
  const std::int64_t m_length;
  const std::int64_t m_capacity;
  std::vector<std::int16_t> m_ring;   // frame f at (f % capacity) * channels
  std::vector<std::int16_t> m_chunk;  // the worker's decode buffer
  // Frames [begin, end) along the way are in the ring. The worker moves begin up before it
  // overwrites, and end after it wrote; `epoch` is odd while it starts over
  // at a seek, so a reader that saw it change drops what it copied.
  std::atomic<std::int64_t> m_begin{0};
  std::atomic<std::int64_t> m_end{0};
  std::atomic<std::uint64_t> m_epoch{0};
  // The first frame the reader still needs; the worker keeps it and what follows.
  std::atomic<std::int64_t> m_reader{0};
  std::atomic<std::int64_t> m_seekTo{-1};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_loop{false};
  std::int64_t m_passStart = 0;  // the worker's: where along the way its decoder's pass began
  // The decoder cannot go further (no stream, damaged or shorter than told):
  // a reader waiting for frames would wait in vain.
  std::atomic<bool> m_stuck{false};
  std::thread m_worker;
};

}  // namespace sqg
