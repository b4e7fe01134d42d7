#include "engine/audio/StreamCursor.hpp"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

namespace sqg {

namespace {
constexpr std::int64_t kRefillChunkFrames = 4096;
// Frames behind the reader kept for a small step back (a resampler's look-behind).
constexpr std::int64_t kKeepBehind = 4096;
constexpr auto kIdle = std::chrono::milliseconds(2);
}  // namespace

StreamCursor::StreamCursor(const AudioClip& clip, std::int64_t ringFrames)
    : m_clip(clip),
      m_channels(clip.Channels()),
      m_length(clip.Samples()),
      m_capacity(std::max<std::int64_t>(ringFrames, 4 * kRefillChunkFrames)),
      m_ring(static_cast<std::size_t>(m_capacity * m_channels)),
      m_chunk(static_cast<std::size_t>(kRefillChunkFrames * m_channels)),
      m_worker([this] { Work(); }) {}

StreamCursor::~StreamCursor() {
  m_stop.store(true, std::memory_order_release);
  m_worker.join();
}

// `frame` is along the way: the worker's decoder goes to that frame of its pass.
void StreamCursor::RequestSeek(std::int64_t frame) noexcept {
  m_seekTo.store(std::max<std::int64_t>(frame, 0), std::memory_order_release);
}

void StreamCursor::Prefetch(std::int64_t frame) noexcept {
  if (frame < 0 || frame >= m_length) return;  // nothing there to decode
  const std::int64_t along = AlongTheWay(frame);
  if (!Covers(along, 1)) RequestSeek(along);
}

std::int64_t StreamCursor::AlongTheWay(std::int64_t frame) const noexcept {
  if (m_length <= 0) return frame;
  if (!m_loop.load(std::memory_order_acquire)) {
    // Once through: the pass the ring is in, so a jump back seeks.
    const std::int64_t end = m_end.load(std::memory_order_acquire);
    return std::max<std::int64_t>(end - 1, 0) / m_length * m_length + frame;
  }
  const std::int64_t reader = m_reader.load(std::memory_order_acquire);
  std::int64_t along = reader / m_length * m_length + frame;
  // Past the seam the reader starts the next pass; a small step back across
  // it returns to the last one.
  if (along + m_length / 2 < reader) along += m_length;
  if (along > reader + m_length / 2 && along >= m_length) along -= m_length;
  return along;
}

bool StreamCursor::Covers(std::int64_t first, long frames) const noexcept {
  return first >= m_begin.load(std::memory_order_acquire) &&
         first + frames <= m_end.load(std::memory_order_acquire);
}

void StreamCursor::Work() {
  try {
    m_stream = m_clip.OpenStream();
  } catch (const std::exception& e) {
    spdlog::warn("Cannot stream {}: {}; it plays silent", m_clip.Name(), e.what());
  }
  if (!m_stream || m_stream->Channels() != m_channels) {
    m_stuck.store(true, std::memory_order_release);
    return;
  }
  while (!m_stop.load(std::memory_order_acquire)) {
    const std::int64_t target = m_seekTo.exchange(-1, std::memory_order_acq_rel);
    if (target >= 0) {
      m_epoch.fetch_add(1, std::memory_order_acq_rel);
      m_passStart = m_length > 0 ? target / m_length * m_length : 0;
      m_stream->Seek(target - m_passStart);
      m_begin.store(target, std::memory_order_release);
      m_end.store(target, std::memory_order_release);
      m_reader.store(target, std::memory_order_release);
      m_stuck.store(false, std::memory_order_release);
      m_epoch.fetch_add(1, std::memory_order_acq_rel);
      continue;
    }
    const std::int64_t end = m_end.load(std::memory_order_relaxed);
    // Room: the frames overwritten must lie behind what the reader keeps.
    const std::int64_t keep = m_reader.load(std::memory_order_acquire) - kKeepBehind;
    if (end - m_passStart >= m_length && m_loop.load(std::memory_order_acquire) && m_length > 0) {
      // On from the start: the seam is decoded ahead like any other frames.
      m_stream->Seek(0);
      m_passStart += m_length;
      continue;
    }
    const std::int64_t room =
        std::min({kRefillChunkFrames, keep + m_capacity - end, m_passStart + m_length - end});
    if (end - m_passStart >= m_length ||
        room < std::min<std::int64_t>(kRefillChunkFrames / 4, m_passStart + m_length - end)) {
      std::this_thread::sleep_for(kIdle);
      continue;
    }
    const std::int64_t got = m_stream->Read(m_chunk.data(), room);
    if (got <= 0) {
      m_stuck.store(true,
                    std::memory_order_release);  // ended early or damaged: the rest stays silent
      std::this_thread::sleep_for(kIdle);
      continue;
    }
    m_begin.store(std::max(m_begin.load(std::memory_order_relaxed), end + got - m_capacity),
                  std::memory_order_release);
    for (std::int64_t i = 0; i < got; ++i) {
      const auto slot = static_cast<std::size_t>(((end + i) % m_capacity) * m_channels);
      std::copy_n(m_chunk.data() + i * m_channels, m_channels, m_ring.data() + slot);
    }
    m_end.store(end + got, std::memory_order_release);
  }
}

long StreamCursor::Fetch(std::int64_t first, long frames, float* out, bool mayWait) noexcept {
  std::fill(out, out + frames * 2, 0.0f);
  if (frames <= 0 || first < 0 || first >= m_length) return 0;
  frames = static_cast<long>(std::min<std::int64_t>(frames, m_length - first));
  first = AlongTheWay(first);
  m_reader.store(first, std::memory_order_release);
  if (!Covers(first, frames)) {
    if (first < m_begin.load(std::memory_order_acquire) ||
        first > m_end.load(std::memory_order_acquire) + m_capacity / 2) {
      RequestSeek(first);
    }
    if (mayWait) {
      // Nobody listens in real time: wait for the worker rather than skip.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!Covers(first, frames) && std::chrono::steady_clock::now() < deadline) {
        // A seek asked for clears `stuck` once taken up.
        if (m_stuck.load(std::memory_order_acquire) && m_seekTo.load(std::memory_order_acquire) < 0)
          break;
        std::this_thread::yield();
      }
    }
  }
  const std::uint64_t epoch = m_epoch.load(std::memory_order_acquire);
  if ((epoch & 1) != 0) return 0;
  const std::int64_t begin = m_begin.load(std::memory_order_acquire);
  const std::int64_t end = m_end.load(std::memory_order_acquire);
  const std::int64_t from = std::max(first, begin);
  const std::int64_t to = std::min(first + frames, end);
  if (from >= to) return 0;
  constexpr float kScale = 1.0f / 32768.0f;
  const int right = m_channels > 1 ? 1 : 0;
  for (std::int64_t f = from; f < to; ++f) {
    const std::int16_t* p = m_ring.data() + static_cast<std::size_t>((f % m_capacity) * m_channels);
    float* q = out + (f - first) * 2;
    q[0] = static_cast<float>(p[0]) * kScale;
    q[1] = static_cast<float>(p[right]) * kScale;
  }
  // What the worker overwrote or started over meanwhile is dropped.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (m_epoch.load(std::memory_order_relaxed) != epoch) {
    std::fill(out, out + frames * 2, 0.0f);
    return 0;
  }
  const std::int64_t stillThere = m_begin.load(std::memory_order_relaxed);
  if (stillThere > from)
    std::fill(out + (from - first) * 2, out + (std::min(stillThere, to) - first) * 2, 0.0f);
  return static_cast<long>(to - std::max(from, stillThere));
}

}  // namespace sqg
