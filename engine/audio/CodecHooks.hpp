#pragma once

#include <mpg123.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

namespace sqg::codec_hooks {

// The codec libraries read through these, with a ByteSource as their user
// pointer: the whole-clip decoders and the streams share them.
ov_callbacks Vorbis();
SF_VIRTUAL_IO Sndfile();
mpg123_ssize_t Mp3Read(void* user, void* out, std::size_t count);
off_t Mp3Seek(void* user, off_t offset, int whence);

// libsndfile's float samples as 16-bit PCM. Integer sources come back as
// v / 32768, so this restores them exactly; float files may hold NaN, which
// has no 16-bit value: it becomes silence.
std::int16_t ToPcm16(float value);

}  // namespace sqg::codec_hooks
