/*
 * Turns the bytes of a standard MIDI file into tracks of paired notes and a tempo map that
 * converts ticks to seconds. Read checks the header, then hands each MTrk chunk to ParseTrack,
 * which walks its events with a ByteReader. Tempo changes from all tracks are merged into one
 * sorted map whose times are computed once, so TickToSeconds needs only a search and one step of
 * arithmetic. Data that fails a check raises MidiError and gives no partial result.
 */
#include "tools/fof/MidiFile.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <utility>

namespace sqg {

namespace {

// Bounds-checked big-endian reader over one chunk of the file.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> data) : m_data(data) {}

  bool AtEnd() const { return m_pos >= m_data.size(); }
  std::size_t Remaining() const { return m_data.size() - m_pos; }

  std::uint8_t U8() {
    if (AtEnd()) throw MidiError("Truncated MIDI data");
    return static_cast<std::uint8_t>(m_data[m_pos++]);
  }
  std::uint8_t Peek() const {
    if (AtEnd()) throw MidiError("Truncated MIDI data");
    return static_cast<std::uint8_t>(m_data[m_pos]);
  }
  std::uint32_t U16() { return (std::uint32_t{U8()} << 8) | U8(); }
  std::uint32_t U32() { return (U16() << 16) | U16(); }
  // Variable-length quantity: at most four bytes, seven bits each.
  std::uint32_t Vlq() {
    // The bytes 0x81 0x48 give 1, then 1 * 128 + 72 = 200; a clear top bit marks the last byte. A
    // fourth byte with its top bit set is refused, so values stay below 2^28.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = U8();
      value = (value << 7) | (b & 0x7Fu);
      if ((b & 0x80u) == 0) return value;
    }
    throw MidiError("Malformed variable-length number in MIDI data");
  }
  std::span<const std::byte> Take(std::size_t n) {
    if (n > Remaining()) throw MidiError("Truncated MIDI data");
    auto part = m_data.subspan(m_pos, n);
    m_pos += n;
    return part;
  }
  std::string Tag() {
    auto bytes = Take(4);
    std::string tag;
    for (std::byte b : bytes) tag.push_back(static_cast<char>(b));
    return tag;
  }

 private:
  std::span<const std::byte> m_data;
  std::size_t m_pos = 0;
};

struct TrackParse {
  MidiTrack track;
  std::vector<MidiFile::TempoChange> tempo;
};

TrackParse ParseTrack(std::span<const std::byte> chunk) {
  TrackParse out;
  ByteReader in(chunk);
  std::int64_t tick = 0;
  std::uint8_t runningStatus = 0;
  // Notes sounding, by channel and key; a second note-on of the same key
  // stacks, and a note-off ends the oldest.
  std::map<std::pair<int, int>, std::vector<MidiNote>> open;
  // Ends a note at the current tick, so the event's delta must already be added. A note-off
  // without a sounding note of that channel and key is ignored.
  auto endNote = [&](int channel, int key) {
    auto it = open.find({channel, key});
    if (it == open.end() || it->second.empty()) return;
    MidiNote note = it->second.front();
    it->second.erase(it->second.begin());
    note.endTick = tick;
    out.track.notes.push_back(note);
  };

  while (!in.AtEnd()) {
    tick += in.Vlq();
    std::uint8_t status = in.Peek();
    if (status & 0x80u) {
      in.U8();
    } else if (runningStatus != 0) {
      status = runningStatus;  // running status: the data byte is already next
    } else {
      throw MidiError("MIDI data byte without a status");
    }

    if (status == 0xFF) {
      const std::uint8_t type = in.U8();
      const auto data = in.Take(in.Vlq());
      if (type == 0x2F) break;  // end of track
      if (type == 0x51) {
        if (data.size() != 3) throw MidiError("Malformed MIDI tempo event");
        // High byte first: 0x07 0xA1 0x20 is 500000 microseconds per quarter note, or 120 beats a
        // minute.
        const std::uint32_t micros = (std::uint32_t{std::to_integer<std::uint8_t>(data[0])} << 16) |
                                     (std::uint32_t{std::to_integer<std::uint8_t>(data[1])} << 8) |
                                     std::to_integer<std::uint8_t>(data[2]);
        if (micros == 0) throw MidiError("MIDI tempo of zero");
        out.tempo.push_back({tick, micros});
      } else if (type == 0x03 && out.track.name.empty()) {
        for (std::byte b : data) out.track.name.push_back(static_cast<char>(b));
      }
      // Meta and system events cancel running status.
      runningStatus = 0;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      in.Take(in.Vlq());
      runningStatus = 0;
      continue;
    }
    if (status >= 0xF0) throw MidiError("Unexpected system message in MIDI track");

    runningStatus = status;
    const int kind = status & 0xF0;
    const int channel = status & 0x0F;
    // Program change and channel pressure carry one data byte, the other channel messages two; a
    // wrong count would misplace the next delta time.
    const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    std::array<std::uint8_t, 2> d{0, 0};
    for (int i = 0; i < dataBytes; ++i) {
      d[static_cast<std::size_t>(i)] = in.U8();
      if (d[static_cast<std::size_t>(i)] & 0x80u) throw MidiError("MIDI data byte out of range");
    }
    if (kind == 0x90 && d[1] > 0) {
      open[{channel, d[0]}].push_back(MidiNote{channel, d[0], d[1], tick, tick});
    } else if (kind == 0x80 || kind == 0x90) {
      endNote(channel, d[0]);
    }
  }
  // Notes never switched off end with the track.
  for (auto& [key, notes] : open) {
    for (MidiNote note : notes) {
      note.endTick = tick;
      out.track.notes.push_back(note);
    }
  }
  // Notes were added as they ended, so they are sorted here to give the start order MidiTrack
  // promises.
  std::stable_sort(out.track.notes.begin(), out.track.notes.end(),
                   [](const MidiNote& a, const MidiNote& b) { return a.startTick < b.startTick; });
  return out;
}

}  // namespace

MidiFile MidiFile::Read(std::span<const std::byte> data) {
  ByteReader in(data);
  // A header takes at least 14 bytes: tag, length and six bytes of fields. The size test comes
  // first so that shorter input is reported as not MIDI rather than as truncated.
  if (data.size() < 14 || in.Tag() != "MThd") throw MidiError("Not a MIDI file");
  const std::uint32_t headerLength = in.U32();
  if (headerLength < 6) throw MidiError("Malformed MIDI header");
  auto header = in.Take(headerLength);
  ByteReader h(header);
  MidiFile file;
  file.m_format = static_cast<int>(h.U16());
  const std::uint32_t trackCount = h.U16();
  const std::uint32_t division = h.U16();
  if (file.m_format > 1)
    throw MidiError("Unsupported MIDI format " + std::to_string(file.m_format));
  if (division & 0x8000u) {
    // The high byte is a negative frame rate in two's complement: 0xE728 gives 256 - 231 = 25
    // frames of 40 ticks, so 1000 ticks a second. Setting ticks per quarter to 0 marks this timing
    // for TickToSeconds.
    const int framesPerSecond = 256 - static_cast<int>(division >> 8);
    const int ticksPerFrame = static_cast<int>(division & 0xFFu);
    if (framesPerSecond <= 0 || ticksPerFrame == 0) throw MidiError("Malformed MIDI timing");
    file.m_ticksPerQuarter = 0;
    file.m_ticksPerSecond = framesPerSecond * ticksPerFrame;
  } else {
    if (division == 0) throw MidiError("Malformed MIDI timing");
    file.m_ticksPerQuarter = static_cast<int>(division);
  }

  // Only MTrk chunks count towards trackCount. Fewer tracks than declared are accepted as long as
  // there is one.
  while (!in.AtEnd() && file.m_tracks.size() < trackCount) {
    if (in.Remaining() < 8) break;  // trailing padding
    const std::string tag = in.Tag();
    const std::uint32_t length = in.U32();
    auto chunk = in.Take(length);
    if (tag != "MTrk") continue;  // unknown chunks are skipped
    TrackParse parsed = ParseTrack(chunk);
    file.m_tracks.push_back(std::move(parsed.track));
    file.m_tempo.insert(file.m_tempo.end(), parsed.tempo.begin(), parsed.tempo.end());
  }
  if (file.m_tracks.empty()) throw MidiError("MIDI file has no tracks");

  // The sort is stable, so of several changes at one tick the last one read stays last and is the
  // one TickToSeconds uses.
  std::stable_sort(file.m_tempo.begin(), file.m_tempo.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  // The map must start at tick 0; without a change there, the default tempo applies until the
  // first one.
  if (file.m_tempo.empty() || file.m_tempo.front().tick != 0)
    file.m_tempo.insert(file.m_tempo.begin(), TempoChange{});
  file.m_tempoSeconds.resize(file.m_tempo.size());
  // With 480 ticks per quarter at 500000 microseconds, a change at tick 960 falls at 960 * 500000
  // / 1e6 / 480 = 1.0 second. Frame-timed files skip the loop, whose divisor would be zero.
  for (std::size_t i = 1; file.m_ticksPerQuarter > 0 && i < file.m_tempo.size(); ++i) {
    const auto& prev = file.m_tempo[i - 1];
    file.m_tempoSeconds[i] =
        file.m_tempoSeconds[i - 1] + static_cast<double>(file.m_tempo[i].tick - prev.tick) *
                                         prev.microsPerQuarter / 1.0e6 / file.m_ticksPerQuarter;
  }
  return file;
}

MidiFile MidiFile::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw MidiError("Cannot open MIDI file: " + path.string());
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Read(std::as_bytes(std::span(bytes)));
}

double MidiFile::TickToSeconds(std::int64_t tick) const {
  if (m_ticksPerQuarter == 0) return static_cast<double>(tick) / m_ticksPerSecond;
  // Finds the first change after the tick and steps back one; the entry at tick 0 makes this valid
  // for ticks from 0 up. If the change at 960 sets 250000, tick 1440 gives 1.0 + 480 * 250000 /
  // 1e6 / 480 = 1.25 seconds.
  auto it = std::upper_bound(m_tempo.begin(), m_tempo.end(), tick,
                             [](std::int64_t t, const TempoChange& c) { return t < c.tick; });
  const auto index = static_cast<std::size_t>(std::distance(m_tempo.begin(), it)) - 1;
  const auto& change = m_tempo[index];
  return m_tempoSeconds[index] + static_cast<double>(tick - change.tick) * change.microsPerQuarter /
                                     1.0e6 / m_ticksPerQuarter;
}

}  // namespace sqg
