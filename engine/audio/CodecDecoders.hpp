#pragma once

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/ByteSource.hpp"
#include "engine/audio/DecodeBudget.hpp"

namespace sqg {

// The two compressed formats songs come in, each decoded by its own codec
// library straight into the clip's 16-bit samples: libvorbisfile for Ogg
// Vorbis and libmpg123 for MP3, both faster than the same codecs behind
// libsndfile (bench/engine/AudioBench.cpp measures them beside ffmpeg).
// Everything else (WAV, FLAC, other Ogg codecs) stays with libsndfile.
class CodecDecoders {
 public:
  enum class Format { Vorbis, Mp3, Other };

  // Recognised from the first bytes: an Ogg page carrying a Vorbis header,
  // or an MPEG layer III frame (after an ID3v2 tag, if any).
  static Format Sniff(const ByteSource& source);

  // The whole stream as a clip; AudioDecodeError for damaged data, limits
  // crossed (channels, rate, length) and cancellation. Progress advances
  // with every byte read and every frame made.
  // A seekable Ogg song of known length is decoded in `parts` pieces side by
  // side (0: one a minute, up to four and the cores there are), which gives
  // the same samples as one piece.
  static AudioClipPtr DecodeVorbis(ByteSource& source, const std::string& name,
                                   DecodeProgress& progress, int parts = 0);
  static AudioClipPtr DecodeMp3(ByteSource& source, const std::string& name,
                                DecodeProgress& progress);
};

}  // namespace sqg
