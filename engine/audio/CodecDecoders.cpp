#include "engine/audio/CodecDecoders.hpp"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/CodecHooks.hpp"

namespace sqg {

namespace {

constexpr std::int64_t kChunkBytes = 64 * 1024;
// Threads decoding one Ogg song at most: a part per minute of music, up to
// this many (and no more than the machine has cores).
constexpr std::int64_t kMaxVorbisParts = 4;

void CheckShape(int channels, long rate, const std::string& name) {
  if (channels < 1 || channels > AudioDecoder::kMaxChannels) {
    throw AudioDecodeError("Unsupported channel count " + std::to_string(channels) + " in " + name);
  }
  if (rate < AudioDecoder::kMinFrequency || rate > AudioDecoder::kMaxFrequency) {
    throw AudioDecodeError("Unsupported sample rate " + std::to_string(rate) + " in " + name);
  }
}

// Samples decoded in place: room is made ahead (the whole song when its
// length is known) and each chunk is written straight into it.
class SampleBuffer {
 public:
  SampleBuffer(std::int64_t channels, std::int64_t expectedFrames) : m_channels(channels) {
    if (expectedFrames > 0 && expectedFrames < AudioDecoder::kMaxSamples / channels) {
      m_samples.resize(static_cast<std::size_t>(expectedFrames * channels));
    }
  }
  // Room for at least `bytes` more.
  char* Room(std::int64_t bytes, const std::string& name) {
    const auto need = m_filled + static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    if (static_cast<std::int64_t>(need) > AudioDecoder::kMaxSamples)
      throw AudioDecodeError("Audio too long: " + name);
    if (need > m_samples.size())
      m_samples.resize(std::max(need, m_samples.size() + m_samples.size() / 2));
    return reinterpret_cast<char*>(m_samples.data() + m_filled);
  }
  void Filled(std::int64_t bytes) {
    m_filled += static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  }
  std::int64_t Frames() const { return static_cast<std::int64_t>(m_filled) / m_channels; }
  std::vector<std::int16_t> Take() {
    m_samples.resize(m_filled);
    // Giving back spare room copies the clip, so only when it is worth it.
    if (m_samples.capacity() - m_samples.size() > m_samples.size() / 8) m_samples.shrink_to_fit();
    return std::move(m_samples);
  }

 private:
  std::int64_t m_channels;
  std::vector<std::int16_t> m_samples;
  std::size_t m_filled = 0;
};

// ---- Ogg Vorbis ----------------------------------------------------------------

struct VorbisFile {
  OggVorbis_File file{};
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&file);
  }
};

// ---- MP3 -----------------------------------------------------------------------

struct Mp3Deleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

bool IsLayer3Sync(const unsigned char* p) {
  // 11 sync bits, a valid MPEG version, layer III, a bitrate and rate that exist.
  return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && ((p[1] >> 3) & 3) != 1 &&
         ((p[1] >> 1) & 3) == 1 && (p[2] >> 4) != 0xF && ((p[2] >> 2) & 3) != 3;
}

}  // namespace

CodecDecoders::Format CodecDecoders::Sniff(const ByteSource& source) {
  std::array<unsigned char, 64> head{};
  const std::size_t got = source.Peek(head.data(), head.size());
  if (got >= 35 && std::memcmp(head.data(), "OggS", 4) == 0) {
    // The first page holds the identification header: packet type 1, "vorbis".
    const std::size_t segments = head[26];
    const std::size_t body = 27 + segments;
    if (body + 7 <= got && head[body] == 1 &&
        std::memcmp(head.data() + body + 1, "vorbis", 6) == 0) {
      return Format::Vorbis;
    }
    return Format::Other;
  }
  std::int64_t frameAt = 0;
  if (got >= 10 && std::memcmp(head.data(), "ID3", 3) == 0) {
    // The tag's size is stored in 7-bit bytes; a footer adds 10 more.
    frameAt = 10 +
              ((head[6] & 0x7F) << 21 | (head[7] & 0x7F) << 14 | (head[8] & 0x7F) << 7 |
               (head[9] & 0x7F)) +
              ((head[5] & 0x10) != 0 ? 10 : 0);
    std::array<unsigned char, 4> frame{};
    if (source.Peek(frame.data(), frame.size(), frameAt) == frame.size() &&
        IsLayer3Sync(frame.data())) {
      return Format::Mp3;
    }
    return Format::Other;
  }
  if (got >= 4 && IsLayer3Sync(head.data())) return Format::Mp3;
  return Format::Other;
}

namespace {

void OpenVorbis(ByteSource& source, VorbisFile& vorbis, const std::string& name) {
  const ov_callbacks callbacks = codec_hooks::Vorbis();
  if (ov_open_callbacks(&source, &vorbis.file, nullptr, 0, callbacks) != 0) {
    throw AudioDecodeError("Cannot decode " + name + ": damaged Ogg Vorbis data");
  }
  vorbis.open = true;
}

// Decodes frames [first, first + frames) of an open stream into `out`;
// returns the frames written (fewer if the stream ends or changes shape).
std::int64_t DecodeVorbisRange(VorbisFile& vorbis, std::int64_t first, std::int64_t frames,
                               int channels, long rate, std::int16_t* out, const std::string& name,
                               DecodeProgress& progress) {
  if (first > 0 && ov_pcm_seek(&vorbis.file, first) != 0) {
    throw AudioDecodeError("Cannot decode " + name + ": damaged Ogg Vorbis data");
  }
  const std::int64_t frameBytes = channels * static_cast<std::int64_t>(sizeof(std::int16_t));
  std::int64_t left = frames * frameBytes;
  char* at = reinterpret_cast<char*>(out);
  int section = 0;
  while (left > 0) {
    if (progress.Cancelled()) throw AudioDecodeError("Decoding cancelled: " + name);
    const long got =
        ov_read(&vorbis.file, at, static_cast<int>(std::min(left, kChunkBytes)), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (got < 0) throw AudioDecodeError("Cannot decode " + name + ": damaged Ogg Vorbis data");
    if (got == 0) break;
    const vorbis_info* now = ov_info(&vorbis.file, section);
    if (now == nullptr || now->channels != channels || now->rate != rate) break;
    at += got;
    left -= got;
    progress.Advance(static_cast<std::uint64_t>(got));
  }
  return frames - left / frameBytes;
}

}  // namespace

AudioClipPtr CodecDecoders::DecodeVorbis(ByteSource& source, const std::string& name,
                                         DecodeProgress& progress, int parts) {
  VorbisFile vorbis;
  OpenVorbis(source, vorbis, name);
  const vorbis_info* info = ov_info(&vorbis.file, -1);
  if (info == nullptr)
    throw AudioDecodeError("Cannot decode " + name + ": damaged Ogg Vorbis data");
  const int channels = info->channels;
  const long rate = info->rate;
  CheckShape(channels, rate, name);
  const std::int64_t total = ov_seekable(&vorbis.file) != 0 && ov_streams(&vorbis.file) == 1
                                 ? static_cast<std::int64_t>(ov_pcm_total(&vorbis.file, -1))
                                 : -1;
  if (total > 0 && total < AudioDecoder::kMaxSamples / channels) {
    // A song of known length is cut into parts decoded side by side, each
    // from its own seek (exact to the sample) straight into its place.
    if (parts <= 0) {
      const std::int64_t minutes = total / (static_cast<std::int64_t>(rate) * 60);
      parts = static_cast<int>(std::clamp<std::int64_t>(minutes, 1, kMaxVorbisParts));
      parts = std::min(parts, static_cast<int>(std::max(1U, std::thread::hardware_concurrency())));
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(total * channels));
    std::vector<std::int64_t> made(static_cast<std::size_t>(parts), 0);
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
    const auto partStart = [&](int k) { return total * k / parts; };
    const auto decodePart = [&](int k, VorbisFile& file) {
      try {
        const std::int64_t first = partStart(k);
        made[static_cast<std::size_t>(k)] =
            DecodeVorbisRange(file, first, partStart(k + 1) - first, channels, rate,
                              samples.data() + first * channels, name, progress);
      } catch (...) {
        failures[static_cast<std::size_t>(k)] = std::current_exception();
      }
    };
    {
      std::vector<std::jthread> helpers;
      for (int k = 1; k < parts; ++k) {
        helpers.emplace_back([&, k, reader = source]() mutable {
          VorbisFile own;
          try {
            reader.Seek(0, SEEK_SET);
            OpenVorbis(reader, own, name);
          } catch (...) {
            failures[static_cast<std::size_t>(k)] = std::current_exception();
            return;
          }
          decodePart(k, own);
        });
      }
      decodePart(0, vorbis);
    }
    for (const auto& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    // A part that ended early ends the song there.
    std::int64_t frames = 0;
    for (int k = 0; k < parts; ++k) {
      frames += made[static_cast<std::size_t>(k)];
      if (made[static_cast<std::size_t>(k)] < partStart(k + 1) - partStart(k)) break;
    }
    samples.resize(static_cast<std::size_t>(frames * channels));
    return std::make_shared<const AudioClip>(name, static_cast<int>(rate), channels,
                                             std::move(samples));
  }
  // Length unknown (a stream, chained or cut): read to the end.
  SampleBuffer samples(channels, 0);
  int section = 0;
  while (true) {
    if (progress.Cancelled()) throw AudioDecodeError("Decoding cancelled: " + name);
    char* room = samples.Room(kChunkBytes, name);
    const long got = ov_read(&vorbis.file, room, static_cast<int>(kChunkBytes), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;
    if (got < 0) throw AudioDecodeError("Cannot decode " + name + ": damaged Ogg Vorbis data");
    if (got == 0) break;
    const vorbis_info* now = ov_info(&vorbis.file, section);
    if (now == nullptr || now->channels != channels || now->rate != rate) break;
    samples.Filled(got);
    progress.Advance(static_cast<std::uint64_t>(got));
  }
  return std::make_shared<const AudioClip>(name, static_cast<int>(rate), channels, samples.Take());
}

AudioClipPtr CodecDecoders::DecodeMp3(ByteSource& source, const std::string& name,
                                      DecodeProgress& progress) {
  static const bool initialised = mpg123_init() == MPG123_OK;
  if (!initialised)
    throw AudioDecodeError("Cannot decode " + name + ": the MP3 decoder did not start");
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, Mp3Deleter> handle(mpg123_new(nullptr, &error));
  if (!handle) throw AudioDecodeError("Cannot decode " + name + ": the MP3 decoder did not start");
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // 16-bit output at the stream's own rate and channels, whatever they are.
  mpg123_format_none(handle.get());
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i) {
    mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_replace_reader_handle(handle.get(), codec_hooks::Mp3Read, codec_hooks::Mp3Seek,
                                   nullptr) != MPG123_OK ||
      mpg123_open_handle(handle.get(), &source) != MPG123_OK) {
    throw AudioDecodeError("Cannot decode " + name + ": damaged MP3 data");
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
    throw AudioDecodeError("Cannot decode " + name + ": damaged MP3 data");
  }
  CheckShape(channels, rate, name);
  // From the frame count in the header, or estimated from the file size; a
  // hint either way, the buffer grows if the song is longer.
  const off_t length = mpg123_length(handle.get());
  SampleBuffer samples(channels, length > 0 ? static_cast<std::int64_t>(length) + 1152 : 0);
  while (true) {
    if (progress.Cancelled()) throw AudioDecodeError("Decoding cancelled: " + name);
    char* room = samples.Room(kChunkBytes, name);
    std::size_t got = 0;
    const int result = mpg123_read(handle.get(), reinterpret_cast<unsigned char*>(room),
                                   static_cast<std::size_t>(kChunkBytes), &got);
    samples.Filled(static_cast<std::int64_t>(got));
    progress.Advance(got);
    if (result == MPG123_DONE) break;
    if (result == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      mpg123_getformat(handle.get(), &newRate, &newChannels, &encoding);
      if (newRate != rate || newChannels != channels) break;  // keep what matched
      continue;
    }
    if (result != MPG123_OK) {
      if (samples.Frames() > 0) break;  // damage after the music: keep what came
      throw AudioDecodeError("Cannot decode " + name + ": damaged MP3 data");
    }
  }
  return std::make_shared<const AudioClip>(name, static_cast<int>(rate), channels, samples.Take());
}

}  // namespace sqg
