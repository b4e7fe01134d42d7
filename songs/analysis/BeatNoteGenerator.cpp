/*
 * Turns detector events into notes by filtering them on the clock, then choosing strings at
 * random. Start sets the difficulty, the playable end and a zero last-note time; OnBeat tests each
 * event against them and hands notes to the sink through Create. The last-note time, the id
 * counter and the random engine carry over from event to event.
 */
#include "songs/analysis/BeatNoteGenerator.hpp"

#include <algorithm>
#include <stdexcept>

namespace sqg {

BeatNoteGenerator::BeatNoteGenerator(std::uint32_t seed) : m_random(seed) {}

void BeatNoteGenerator::Start(int difficulty, float clipLength) {
  // Checked before anything is stored, because OnBeat later indexes the gap table with this value
  // unchecked.
  if (difficulty < 0 || difficulty >= static_cast<int>(kTimeBetweenNotes.size())) {
    throw std::out_of_range("Difficulty not valid: " + std::to_string(difficulty));
  }
  m_difficulty = difficulty;
  m_lastNoteTime = 0.0f;
  m_playableUntil = clipLength - kPlayableEndMargin;
}

BeatDetector::Settings BeatNoteGenerator::DetectorSettings(int difficulty,
                                                           const BeatDetector::Settings& base) {
  if (difficulty < 0 || difficulty >= static_cast<int>(kTimeBetweenNotes.size())) {
    throw std::out_of_range("Difficulty not valid: " + std::to_string(difficulty));
  }
  return base.ForGap(kTimeBetweenNotes[static_cast<std::size_t>(difficulty)]);
}

void BeatNoteGenerator::ContinueAfter(float lastNoteTime, int lastId) {
  m_lastNoteTime = lastNoteTime;
  // With m_id at 10, a lastId of 14 moves it to 15, while a lastId of 4 leaves it at 10.
  m_id = std::max(m_id, lastId + 1);
}

const char* BeatNoteGenerator::AttributeForString(int stringIndex) {
  switch (stringIndex) {
    case 0:
      return "Drum";
    case 1:
      return "Fire";
    default:
      return "Redoblante";
  }
}

// The raw engine output modulo 3 keeps the sequence identical on every
// standard library, which a distribution object would not guarantee.
int BeatNoteGenerator::RandomIndex() {
  return static_cast<int>(m_random() % 3u);
}

void BeatNoteGenerator::OnBeat(int kind, const TimeSource& now, const NoteSink& sink) {
  const float time = now();
  if (time < kIgnoreBefore || time > m_playableUntil) return;
  // The negated comparison also rejects a NaN time. At difficulty 0 with the last note at 2.0, an
  // event at 2.25 is dropped and one at 2.35 passes.
  if (!(time - m_lastNoteTime > kTimeBetweenNotes[static_cast<std::size_t>(m_difficulty)])) return;
  m_lastNoteTime = time;

  switch (static_cast<BeatKind>(kind)) {
    case BeatKind::Energy:
    case BeatKind::HiHat: {
      const auto& pair = kTwoNotesConfig[static_cast<std::size_t>(RandomIndex())];
      Create(now(), pair.first, "Splash", sink);
      Create(now(), pair.second, "Splash", sink);
      break;
    }
    case BeatKind::Kick:
    case BeatKind::Snare: {
      const int stringIndex = RandomIndex();
      Create(now(), stringIndex, AttributeForString(stringIndex), sink);
      break;
    }
    default:
      break;
  }
}

void BeatNoteGenerator::Create(float time, int stringIndex, const char* attribute,
                               const NoteSink& sink) {
  GeneratedNote note{m_id++, time, stringIndex, attribute};
  if (sink) sink(note);
}

}  // namespace sqg
