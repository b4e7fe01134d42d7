/*
 * Collects the event bytes of each track through chained calls, then wraps them in headers when
 * the public Bytes() is called. Events go to the last track, so Track() has to come before the
 * first of them. A delta counts ticks from the previous event of the same track, and each new
 * track starts again from tick 0.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sqg::test {

// Builds standard MIDI files byte by byte, so tests can write exactly the
// encodings they mean to check (running status, tempo changes, truncation).
class MidiWriter {
 public:
  explicit MidiWriter(int format = 1, int ticksPerQuarter = 480)
      : m_format(format), m_tpq(ticksPerQuarter) {}

  // Starts a new track; events go to the last track started.
  MidiWriter& Track(const std::string& name = {}) {
    m_tracks.emplace_back();
    if (!name.empty()) {
      Delta(0);
      // The length takes a single byte, which fits the format's variable-length number for names
      // of up to 127 bytes.
      Bytes({0xFF, 0x03, static_cast<std::uint8_t>(name.size())});
      for (char c : name) Byte(static_cast<std::uint8_t>(c));
    }
    return *this;
  }
  MidiWriter& Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter) {
    Delta(delta);
    // The tempo is three bytes, high byte first: 1000000 is 0x0F4240 and goes out as 0F 42 40.
    return Bytes({0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerQuarter >> 16),
                  static_cast<std::uint8_t>(microsPerQuarter >> 8),
                  static_cast<std::uint8_t>(microsPerQuarter)});
  }
  // A channel event; `status` 0 writes the data bytes only (running status).
  MidiWriter& Event(std::uint32_t delta, std::uint8_t status, std::uint8_t a, std::uint8_t b) {
    Delta(delta);
    if (status != 0) Byte(status);
    return Bytes({a, b});
  }
  MidiWriter& On(std::uint32_t delta, int key) {
    return Event(delta, 0x90, static_cast<std::uint8_t>(key), 100);
  }
  MidiWriter& Off(std::uint32_t delta, int key) {
    return Event(delta, 0x80, static_cast<std::uint8_t>(key), 0);
  }

  std::vector<std::byte> Bytes() const {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    Put16(out, m_format);
    Put16(out, static_cast<int>(m_tracks.size()));
    Put16(out, m_tpq);
    // Copied on purpose: the end-of-track event is added to the copy, so Bytes() may be called
    // again, or more events added, without a stray end in the middle.
    for (std::vector<std::uint8_t> track : m_tracks) {
      track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
      out.insert(out.end(), {'M', 'T', 'r', 'k'});
      // Taken after the end event is appended, because the track length must include those four
      // bytes.
      const auto n = static_cast<std::uint32_t>(track.size());
      out.insert(out.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                             static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
      out.insert(out.end(), track.begin(), track.end());
    }
    std::vector<std::byte> bytes;
    for (std::uint8_t b : out) bytes.push_back(static_cast<std::byte>(b));
    return bytes;
  }

 private:
  static void Put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
  }
  MidiWriter& Byte(std::uint8_t b) {
    m_tracks.back().push_back(b);
    return *this;
  }
  MidiWriter& Bytes(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) Byte(b);
    return *this;
  }
  // Writes a variable-length number: seven bits a byte, high group first, with the top bit set on
  // all but the last. The groups are gathered from the low end and then written in reverse: 960
  // gives 0x40, then 0x87, and goes out as 87 40. Four bytes hold values up to 0x0FFFFFFF.
  void Delta(std::uint32_t v) {
    std::uint8_t buf[4];
    int n = 0;
    buf[n++] = v & 0x7F;
    while ((v >>= 7) != 0) buf[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
    while (n > 0) Byte(buf[--n]);
  }

  int m_format;
  int m_tpq;
  std::vector<std::vector<std::uint8_t>> m_tracks;
};

}  // namespace sqg::test
