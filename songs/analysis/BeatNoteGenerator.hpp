#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "songs/analysis/BeatDetector.hpp"
#include "songs/analysis/BeatEvent.hpp"

namespace sqg {

// A note as the generator makes it; the caller turns it into a chart note
// (type "normal", no duration, no links).
struct GeneratedNote {
  int id = 0;
  float time = 0.0f;
  int stringPos = 0;
  // Name of the note attribute: "Splash", "Drum", "Fire" or "Redoblante".
  std::string attribute;
};

// The rules that turn beat events into notes, shared by the in-game chart
// generator and the command-line tool so both make the same chart from the
// same events, seed and clock.
//
// Events before the first second, events in the clip's last
// kPlayableEndMargin seconds, and events that follow the last accepted one by
// no more than the difficulty's minimum gap, make nothing. Energy and
// hi-hat events make a double note on a random pair of strings; kicks and
// snares a single note on a random string. Identifiers keep counting across
// analyses so that notes stay unique over the whole run.
class BeatNoteGenerator {
 public:
  static constexpr std::array<float, 3> kTimeBetweenNotes{0.3f, 0.2f, 0.12f};
  static constexpr std::array<std::pair<int, int>, 3> kTwoNotesConfig{{{0, 2}, {0, 1}, {1, 2}}};
  static constexpr float kIgnoreBefore = 1.0f;
  // A play ends a tenth of a second before its clip does, and a note needs
  // its whole hit window (up to 0.2 s late) before then to be hit or missed;
  // a note any later could never be played.
  static constexpr float kPlayableEndMargin = 0.5f;

  // Reads the analysis source's playback time, in seconds.
  using TimeSource = std::function<float()>;
  using NoteSink = std::function<void(const GeneratedNote&)>;

  explicit BeatNoteGenerator(std::uint32_t seed = std::mt19937::default_seed);

  // Begins a new chart at `difficulty` (0..2) of a clip `clipLength` seconds
  // long (unknown: no end); identifiers are not reset.
  void Start(int difficulty, float clipLength = std::numeric_limits<float>::infinity());

  // Goes on with a chart kept from an earlier analysis whose last note is at
  // `lastNoteTime` and whose highest identifier is `lastId`: the gap rule
  // counts from that note, and new identifiers come after it. Call after Start.
  void ContinueAfter(float lastNoteTime, int lastId);

  // Handles one detector event of kind `kind` (0..3; others are ignored).
  void OnBeat(int kind, const TimeSource& now, const NoteSink& sink);

  // The detector settings for a chart of `difficulty` (0..2): `base` with
  // an unset masking span set to the difficulty's note gap.
  static BeatDetector::Settings DetectorSettings(int difficulty,
                                                 const BeatDetector::Settings& base = {});

  // "Drum", "Fire" or "Redoblante" for strings 0, 1 and 2.
  static const char* AttributeForString(int stringIndex);

  int NextId() const { return m_id; }
  float LastNoteTime() const { return m_lastNoteTime; }
  int Difficulty() const { return m_difficulty; }

 private:
  int RandomIndex();
  void Create(float time, int stringIndex, const char* attribute, const NoteSink& sink);

  std::mt19937 m_random;
  int m_id = 0;
  float m_lastNoteTime = 0.0f;
  int m_difficulty = 0;
  float m_playableUntil = std::numeric_limits<float>::infinity();
};

}  // namespace sqg
