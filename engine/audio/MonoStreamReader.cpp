/*
 * Serves mono reads at any frame from a forward-decoding stream by way of a ring of recent frames.
 * A read seeks only if its start lies outside the ring's reach, then decodes chunks until the
 * wanted frames are held or the stream gives no more, and copies them out.
 */
#include "engine/audio/MonoStreamReader.hpp"

#include <algorithm>

namespace sqg {

namespace {
constexpr std::int64_t kReadChunkFrames = 4096;
}

MonoStreamReader::MonoStreamReader(std::unique_ptr<AudioStream> stream, std::int64_t windowFrames)
    : m_stream(std::move(stream)),
      m_window(static_cast<std::size_t>(std::max<std::int64_t>(windowFrames, kReadChunkFrames))),
      m_chunk(static_cast<std::size_t>(kReadChunkFrames * m_stream->Channels())) {}

double MonoStreamReader::Length() const {
  return static_cast<double>(m_stream->Frames()) / static_cast<double>(m_stream->Frequency());
}

bool MonoStreamReader::DecodeMore() {
  const std::int64_t got = m_stream->Read(m_chunk.data(), kReadChunkFrames);
  if (got <= 0) return false;
  const int channels = m_stream->Channels();
  // Averages and normalises in one factor: stereo samples 16384 and -8192 sum to 8192, and 8192 /
  // 65536 gives 0.125.
  const float scale = 1.0f / (32768.0f * static_cast<float>(channels));
  const auto size = static_cast<std::int64_t>(m_window.size());
  const std::int16_t* frame = m_chunk.data();
  for (std::int64_t i = 0; i < got; ++i, frame += channels) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += frame[c];
    m_window[static_cast<std::size_t>((m_end + i) % size)] = static_cast<float>(sum) * scale;
  }
  m_end += got;
  // Once the ring is full, new frames overwrite the oldest, so the start moves up with the end.
  m_start = std::max(m_start, m_end - size);
  return true;
}

std::size_t MonoStreamReader::ReadMonoFrames(std::int64_t firstFrame, std::span<float> out) {
  const std::int64_t frames = m_stream->Frames();
  if (firstFrame < 0 || firstFrame >= frames) return 0;
  const auto size = static_cast<std::int64_t>(m_window.size());
  // One chunk less than the ring, because the last decode can run past the wanted end by nearly a
  // chunk and would otherwise overwrite firstFrame before it is copied.
  const std::int64_t wanted = std::min(
      {static_cast<std::int64_t>(out.size()), frames - firstFrame, size - kReadChunkFrames});
  if (firstFrame < m_start || firstFrame > m_end + size) {
    // Behind the window, or so far ahead that decoding up to it is wasted.
    if (!m_stream->Seek(firstFrame)) return 0;
    m_start = m_end = firstFrame;
  }
  while (m_end < firstFrame + wanted && DecodeMore()) {
  }
  // Fewer than wanted, or none, when the stream stopped early.
  const std::int64_t have = std::clamp<std::int64_t>(m_end - firstFrame, 0, wanted);
  for (std::int64_t i = 0; i < have; ++i) {
    out[static_cast<std::size_t>(i)] = m_window[static_cast<std::size_t>((firstFrame + i) % size)];
  }
  return static_cast<std::size_t>(have);
}

}  // namespace sqg
