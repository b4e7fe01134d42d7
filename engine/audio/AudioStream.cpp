/*
 * Decodes a song piecewise behind one interface, with a stream class for each codec library. Open
 * packs its argument into an Origin, the leading bytes pick the codec, and the chosen class opens
 * its own input over that origin, checks the shape and publishes it through SetShape. Read and
 * Seek then go to the codec library, which pulls encoded bytes from the ByteSource through the
 * codec_hooks callbacks. The library holds a raw pointer to that ByteSource, so each destructor
 * closes the codec before the input member goes.
 */
#include "engine/audio/AudioStream.hpp"

#include <fcntl.h>
#include <mpg123.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/ByteSource.hpp"
#include "engine/audio/CodecDecoders.hpp"
#include "engine/audio/CodecHooks.hpp"

namespace sqg {

namespace {

// The encoded data under every stream: an open file (closed after the codec
// lets go), bytes in memory or a checked file slice, both shared with whoever
// made the stream.
class OpenFile {
 public:
  OpenFile(const std::filesystem::path& path, DecodeProgress& progress) {
    // O_NONBLOCK keeps the open from hanging on a FIFO with no writer; the S_ISREG test below then
    // refuses anything that is not a regular file.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      // The destructor does not run when a constructor throws, so the descriptor is closed here by
      // hand.
      if (m_fd >= 0) ::close(m_fd);
      throw AudioDecodeError("Cannot open audio file: " + path.string());
    }
    m_source = std::make_unique<ByteSource>(ByteSource::File(m_fd, status.st_size, progress));
  }
  OpenFile(std::shared_ptr<const std::vector<std::byte>> bytes, DecodeProgress& progress)
      : m_bytes(std::move(bytes)) {
    m_source = std::make_unique<ByteSource>(
        ByteSource::Memory(m_bytes->data(), static_cast<std::int64_t>(m_bytes->size()), progress));
  }
  OpenFile(std::shared_ptr<const FileSlice> slice, DecodeProgress& progress) {
    m_source = std::make_unique<ByteSource>(ByteSource::Slice(std::move(slice), progress));
  }
  ~OpenFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ByteSource& Source() { return *m_source; }

 private:
  int m_fd = -1;
  std::shared_ptr<const std::vector<std::byte>> m_bytes;
  std::unique_ptr<ByteSource> m_source;
};

// Where a stream reads from, as given to Open.
struct Origin {
  const std::filesystem::path* path = nullptr;
  std::shared_ptr<const std::vector<std::byte>> bytes;
  std::shared_ptr<const FileSlice> slice;
};

// The shared pointers are copied out of the origin, not moved, because OpenOrigin uses the same
// origin twice: once to sniff and once to decode. With neither path nor slice set, the bytes must
// be non-null, which Open checks.
OpenFile* MakeInput(std::unique_ptr<OpenFile>& slot, const Origin& origin,
                    DecodeProgress& progress) {
  if (origin.path != nullptr) {
    slot = std::make_unique<OpenFile>(*origin.path, progress);
  } else if (origin.slice) {
    slot = std::make_unique<OpenFile>(origin.slice, progress);
  } else {
    slot = std::make_unique<OpenFile>(origin.bytes, progress);
  }
  return slot.get();
}

void CheckShape(int channels, long rate, std::int64_t frames, const std::string& name) {
  if (channels < 1 || channels > AudioDecoder::kMaxChannels || rate < AudioDecoder::kMinFrequency ||
      rate > AudioDecoder::kMaxFrequency) {
    throw AudioDecodeError("Unsupported audio shape in " + name);
  }
  // Dividing the limit avoids the overflow that frames * channels could hit, and the channel test
  // above has already ruled out a zero divisor.
  if (frames < 0 || frames > AudioDecoder::kMaxSamples / channels)
    throw AudioDecodeError("Audio too long: " + name);
}

class VorbisStream final : public AudioStream {
 public:
  VorbisStream(const Origin& origin, const std::string& name) {
    MakeInput(m_file, origin, m_progress);
    const ov_callbacks callbacks = codec_hooks::Vorbis();
    if (ov_open_callbacks(&m_file->Source(), &m_vorbis, nullptr, 0, callbacks) != 0) {
      throw AudioDecodeError("Cannot decode " + name + ": damaged Ogg Vorbis data");
    }
    m_open = true;
    const vorbis_info* info = ov_info(&m_vorbis, -1);
    const std::int64_t frames = ov_pcm_total(&m_vorbis, -1);
    if (info == nullptr || frames < 0)
      throw AudioDecodeError("Cannot decode " + name + ": damaged Ogg Vorbis data");
    CheckShape(info->channels, info->rate, frames, name);
    SetShape(static_cast<int>(info->rate), info->channels, frames);
  }
  ~VorbisStream() override {
    if (m_open) ov_clear(&m_vorbis);
  }
  // Calls ov_read repeatedly, since one call may return far less than was asked for. Work is
  // counted in bytes and turned back into frames at the end: 1000 stereo frames want 4000 bytes,
  // and stopping with 1000 bytes left gives 1000 - 1000 / 4 = 750 frames.
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    const std::int64_t frameBytes = Channels() * static_cast<std::int64_t>(sizeof(std::int16_t));
    char* at = reinterpret_cast<char*>(out);
    std::int64_t left = frames * frameBytes;
    int section = 0;
    while (left > 0) {
      const long got =
          ov_read(&m_vorbis, at, static_cast<int>(std::min<std::int64_t>(left, 1 << 16)), 0, 2, 1,
                  &section);
      if (got == OV_HOLE) continue;
      if (got <= 0) break;
      const vorbis_info* now = ov_info(&m_vorbis, section);
      // A chained link with another channel count or rate ends the read. The chunk just decoded is
      // not counted, so callers must use only the frames returned.
      if (now == nullptr || now->channels != Channels() || now->rate != Frequency()) break;
      at += got;
      left -= got;
    }
    const std::int64_t made = frames - left / frameBytes;
    m_progress.Advance(static_cast<std::uint64_t>(made));
    return made;
  }
  bool Seek(std::int64_t frame) override { return ov_pcm_seek(&m_vorbis, frame) == 0; }

 private:
  std::unique_ptr<OpenFile> m_file;
  OggVorbis_File m_vorbis{};
  bool m_open = false;
};

class Mp3Stream final : public AudioStream {
 public:
  Mp3Stream(const Origin& origin, const std::string& name) {
    MakeInput(m_file, origin, m_progress);
    // The function-local static runs mpg123_init once, even when streams are opened from several
    // threads, and remembers the result for later streams.
    static const bool initialised = mpg123_init() == MPG123_OK;
    int error = MPG123_OK;
    m_handle = initialised ? mpg123_new(nullptr, &error) : nullptr;
    if (m_handle == nullptr)
      throw AudioDecodeError("Cannot decode " + name + ": the MP3 decoder did not start");
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats so that the loop below can allow signed 16-bit alone, at each
    // rate the library lists; the two bytes per sample assumed in Read depend on it.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
      mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_replace_reader_handle(m_handle, codec_hooks::Mp3Read, codec_hooks::Mp3Seek,
                                     nullptr) != MPG123_OK ||
        mpg123_open_handle(m_handle, &m_file->Source()) != MPG123_OK ||
        mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) {
      throw AudioDecodeError("Cannot decode " + name + ": damaged MP3 data");
    }
    // Scanning the frames (without decoding them) makes the length exact.
    mpg123_scan(m_handle);
    // Asked after the scan, as before it the value may be an estimate; a negative error value is
    // refused by CheckShape.
    const off_t frames = mpg123_length(m_handle);
    CheckShape(channels, rate, frames, name);
    SetShape(static_cast<int>(rate), channels, frames);
  }
  ~Mp3Stream() override {
    mpg123_close(m_handle);
    mpg123_delete(m_handle);
  }
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    const std::int64_t frameBytes = Channels() * static_cast<std::int64_t>(sizeof(std::int16_t));
    auto* at = reinterpret_cast<unsigned char*>(out);
    std::int64_t left = frames * frameBytes;
    while (left > 0) {
      std::size_t got = 0;
      // mpg123_read can hand over bytes together with a result other than MPG123_OK, so `got` is
      // counted before the result is judged.
      const int result = mpg123_read(m_handle, at, static_cast<std::size_t>(left), &got);
      at += got;
      left -= static_cast<std::int64_t>(got);
      if (result == MPG123_NEW_FORMAT) continue;
      if (result != MPG123_OK) break;
    }
    const std::int64_t made = frames - left / frameBytes;
    m_progress.Advance(static_cast<std::uint64_t>(made));
    return made;
  }
  bool Seek(std::int64_t frame) override {
    return mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
  }

 private:
  std::unique_ptr<OpenFile> m_file;
  mpg123_handle* m_handle = nullptr;
};

class SndfileStream final : public AudioStream {
 public:
  SndfileStream(const Origin& origin, const std::string& name) {
    MakeInput(m_file, origin, m_progress);
    SF_VIRTUAL_IO io = codec_hooks::Sndfile();
    SF_INFO info{};
    m_sound = sf_open_virtual(&io, SFM_READ, &info, &m_file->Source());
    if (m_sound == nullptr)
      throw AudioDecodeError("Cannot decode " + name + ": unsupported or damaged audio data");
    CheckShape(info.channels, info.samplerate, info.frames, name);
    SetShape(info.samplerate, info.channels, info.frames);
  }
  ~SndfileStream() override { sf_close(m_sound); }
  // Reads floats into m_chunk and converts them with ToPcm16. The library counts frames here while
  // the buffer counts samples, so 1000 stereo frames need 2000 floats. If only 600 frames come
  // back, 1200 values are written and the rest of `out` is left untouched.
  std::int64_t Read(std::int16_t* out, std::int64_t frames) override {
    m_chunk.resize(static_cast<std::size_t>(frames * Channels()));
    const sf_count_t got = sf_readf_float(m_sound, m_chunk.data(), frames);
    if (got <= 0) return 0;
    std::transform(m_chunk.begin(), m_chunk.begin() + static_cast<std::ptrdiff_t>(got * Channels()),
                   out, codec_hooks::ToPcm16);
    m_progress.Advance(static_cast<std::uint64_t>(got));
    return got;
  }
  bool Seek(std::int64_t frame) override { return sf_seek(m_sound, frame, SEEK_SET) >= 0; }

 private:
  std::unique_ptr<OpenFile> m_file;
  SNDFILE* m_sound = nullptr;
  std::vector<float> m_chunk;
};

}  // namespace

void AudioStream::SetShape(int frequency, int channels, std::int64_t frames) {
  m_frequency = frequency;
  m_channels = channels;
  m_frames = frames;
}

namespace {

// Sniffs the format, then builds the matching stream. Whatever is not recognised as Vorbis or MP3
// goes to libsndfile, so data that it cannot read either fails in the SndfileStream constructor.
std::unique_ptr<AudioStream> OpenOrigin(const Origin& origin, const std::string& name) {
  CodecDecoders::Format format = CodecDecoders::Format::Other;
  {
    // This input serves the sniff alone and is gone at the end of the block; the stream then opens
    // its own, starting at position 0.
    DecodeProgress progress;
    std::unique_ptr<OpenFile> input;
    format = CodecDecoders::Sniff(MakeInput(input, origin, progress)->Source());
  }
  switch (format) {
    case CodecDecoders::Format::Vorbis:
      return std::make_unique<VorbisStream>(origin, name);
    case CodecDecoders::Format::Mp3:
      return std::make_unique<Mp3Stream>(origin, name);
    case CodecDecoders::Format::Other:
      break;
  }
  return std::make_unique<SndfileStream>(origin, name);
}

}  // namespace

std::unique_ptr<AudioStream> AudioStream::Open(const std::filesystem::path& path) {
  // The origin only borrows the path's address, which is enough because the stream has opened the
  // file by the time OpenOrigin returns.
  return OpenOrigin(Origin{&path, nullptr, nullptr}, path.filename().string());
}

std::unique_ptr<AudioStream> AudioStream::Open(std::shared_ptr<const std::vector<std::byte>> bytes,
                                               const std::string& name) {
  // Checked before the origin is built: with all three members null, MakeInput would take the
  // bytes branch and OpenFile would dereference a null pointer.
  if (!bytes || bytes->empty()) throw AudioDecodeError("Cannot decode " + name + ": no data");
  return OpenOrigin(Origin{nullptr, std::move(bytes), nullptr}, name);
}

std::unique_ptr<AudioStream> AudioStream::Open(std::shared_ptr<const FileSlice> slice,
                                               const std::string& name) {
  if (!slice || slice->Size() == 0) throw AudioDecodeError("Cannot decode " + name + ": no data");
  return OpenOrigin(Origin{nullptr, nullptr, std::move(slice)}, name);
}

}  // namespace sqg
