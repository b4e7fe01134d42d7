#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sqg {

// Raised for data that is not a readable standard MIDI file.
class MidiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One note with its start and end in ticks, paired from note-on and note-off
// (or note-on with velocity 0) events.
struct MidiNote {
  int channel = 0;
  int key = 0;
  int velocity = 0;
  std::int64_t startTick = 0;
  std::int64_t endTick = 0;
};

struct MidiTrack {
  // Text of the track-name meta event, empty when there is none.
  std::string name;
  // In order of start tick.
  std::vector<MidiNote> notes;
};

// A standard MIDI file (format 0 or 1) reduced to what charts need: the notes
// of every track and the tempo map that turns ticks into seconds.
class MidiFile {
 public:
  struct TempoChange {
    std::int64_t tick = 0;
    // Microseconds per quarter note from this tick on.
    std::uint32_t microsPerQuarter = 500000;
  };

  static MidiFile Read(std::span<const std::byte> data);
  static MidiFile ReadFile(const std::filesystem::path& path);

  int Format() const { return m_format; }
  const std::vector<MidiTrack>& Tracks() const { return m_tracks; }
  const std::vector<TempoChange>& Tempo() const { return m_tempo; }
  // Ticks per quarter note; 0 for files timed in SMPTE frames.
  int TicksPerQuarter() const { return m_ticksPerQuarter; }

  // Seconds from the start of the file at `tick`, honouring every tempo
  // change before it.
  double TickToSeconds(std::int64_t tick) const;

 private:
  int m_format = 0;
  int m_ticksPerQuarter = 480;
  // For SMPTE timing: ticks per second, fixed.
  double m_ticksPerSecond = 0.0;
  std::vector<MidiTrack> m_tracks;
  std::vector<TempoChange> m_tempo;
  // Seconds at each tempo change, filled once the whole map is known.
  std::vector<double> m_tempoSeconds;
};

}  // namespace sqg
