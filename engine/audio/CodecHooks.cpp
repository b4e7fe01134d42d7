/*
 * Adapts a ByteSource to the callback shapes of three codec libraries: each callback casts the
 * opaque user pointer back to the source and forwards the call, converting arguments and results.
 * The hooks keep no state of their own. A separate helper turns float samples into 16-bit ones.
 */
#include "engine/audio/CodecHooks.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/ByteSource.hpp"

namespace sqg::codec_hooks {

namespace {

ByteSource& SourceOf(void* user) {
  return *static_cast<ByteSource*>(user);
}

// Counts items as fread does, so the bytes read are divided by the item size; a zero size must
// return before that division.
std::size_t VorbisRead(void* out, std::size_t size, std::size_t count, void* user) {
  if (size == 0) return 0;
  const std::int64_t got = SourceOf(user).Read(out, static_cast<std::int64_t>(size * count));
  return static_cast<std::size_t>(got) / size;
}
int VorbisSeek(void* user, ogg_int64_t offset, int whence) {
  return SourceOf(user).Seek(offset, whence) < 0 ? -1 : 0;
}
long VorbisTell(void* user) {
  return static_cast<long>(SourceOf(user).Tell());
}

sf_count_t SndfileLength(void* user) {
  return SourceOf(user).Size();
}
sf_count_t SndfileSeek(sf_count_t offset, int whence, void* user) {
  return SourceOf(user).Seek(offset, whence);
}
sf_count_t SndfileRead(void* out, sf_count_t count, void* user) {
  return SourceOf(user).Read(out, count);
}
sf_count_t SndfileWrite(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t SndfileTell(void* user) {
  return SourceOf(user).Tell();
}

}  // namespace

// The null close callback leaves the source open when libvorbisfile finishes with it.
ov_callbacks Vorbis() {
  return ov_callbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};
}

SF_VIRTUAL_IO Sndfile() {
  return SF_VIRTUAL_IO{SndfileLength, SndfileSeek, SndfileRead, SndfileWrite, SndfileTell};
}

mpg123_ssize_t Mp3Read(void* user, void* out, std::size_t count) {
  return static_cast<mpg123_ssize_t>(SourceOf(user).Read(out, static_cast<std::int64_t>(count)));
}

off_t Mp3Seek(void* user, off_t offset, int whence) {
  return static_cast<off_t>(SourceOf(user).Seek(offset, whence));
}

std::int16_t ToPcm16(float value) {
  if (std::isnan(value)) return 0;
  // Clamping comes before the cast because converting an out-of-range float is undefined: 1.0
  // scales to 32768 and becomes 32767.
  const float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
  return static_cast<std::int16_t>(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f);
}

}  // namespace sqg::codec_hooks
