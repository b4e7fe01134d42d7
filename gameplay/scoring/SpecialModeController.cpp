/*
 * Counts star notes towards a needed number and runs the special mode for a set duration once it
 * is reached. Init or InitLocalSong sets that number and the time that Update compares with the
 * track time. NoteStarHitted reports each new charge and starts the mode, and Update ends it.
 * Listeners learn of all this through events, and _done blocks a second start until Reset.
 */
#include "gameplay/scoring/SpecialModeController.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"

namespace sqg {

SpecialModeController::SpecialModeController(const IGameConfig& config, const SessionData& session,
                                             const Time& time)
    : m_config(config), m_session(session), m_time(time) {}

void SpecialModeController::Init() {
  int stars = 0;
  float lastTime = 0.0F;
  bool any = false;
  if (m_session.trackLevelVersion) {
    for (const auto& note : m_session.trackLevelVersion->Notes) {
      if (note->isStarNote()) ++stars;
      // Takes the maximum over all notes, star or not, so Notes need not be sorted by time; `any`
      // makes the first note set the value.
      lastTime = any ? std::max(lastTime, note->time) : note->time;
      any = true;
    }
  }
  // The cast rounds down: a share of 0.5 with 5 stars gives 2.5, so 2 are needed.
  _cantStarNotes =
      static_cast<int>(m_config.PercentOfHitsToReachSpecialMode() * static_cast<float>(stars));
  if (_cantStarNotes > 0) _timeLastStarNote = lastTime;
}

void SpecialModeController::InitLocalSong(float totalTime, int cantStarNotes) {
  _timeLastStarNote = totalTime;
  _cantStarNotes = static_cast<int>(m_config.PercentOfHitsToReachSpecialMode() *
                                    static_cast<float>(cantStarNotes));
}

float SpecialModeController::Charge() const {
  // Deliberately float division: a chart whose charge needs no star gives an
  // infinite charge (a full bar), and 0 ÷ 0 gives a value the bar ignores.
  return static_cast<float>(_cantStarNotesHitted) / static_cast<float>(_cantStarNotes);
}

float SpecialModeController::Progress() const {
  return Charge();
}

float SpecialModeController::ShareLeft() const {
  if (!_specialModeActive) return 0.0F;
  const float duration = m_config.SpecialModeDuration();
  if (duration <= 0.0F) return 0.0F;
  return std::clamp(1.0F - _countTime / duration, 0.0F, 1.0F);
}

int SpecialModeController::ScoreMultiplier() const {
  return m_config.SpecialModeScoreToMultiplyPerHit();
}

void SpecialModeController::NoteStarHitted() {
  if (_done) return;
  ++_cantStarNotesHitted;
  // The charge goes out before the activation, so a bar shows the last star first. The flags are
  // set before the second event, so its listeners already find InSpecialMode() true.
  m_onValueChange.Raise(Charge());
  if (_cantStarNotesHitted >= _cantStarNotes) {
    _done = true;
    _specialModeActive = true;
    _countTime = 0.0F;
    m_onSpecialModeActivated.Raise();
  }
}

void SpecialModeController::Update(float songCurrentTime) {
  if (!_lastStarNoteReached && songCurrentTime >= _timeLastStarNote) {
    // Set before raising, so the event does not repeat on later frames.
    _lastStarNoteReached = true;
    m_onLastStarNoteTimeReached.Raise();
  }
  if (_specialModeActive) {
    // The mode is timed by frame deltas, not by the track time passed in.
    _countTime += static_cast<float>(m_time.DeltaTime());
    if (_countTime >= m_config.SpecialModeDuration()) {
      _specialModeActive = false;
      m_onSpecialModeEnd.Raise();
    }
  }
}

void SpecialModeController::Reset() {
  _cantStarNotesHitted = 0;
  _done = false;
  _specialModeActive = false;
  _lastStarNoteReached = true;
  _countTime = 0.0F;
  // Sends the cleared charge so that a subscribed bar empties; a mode cut short here raises no end
  // event.
  if (m_onValueChange.SubscriberCount() > 0) m_onValueChange.Raise(Charge());
}

}  // namespace sqg
