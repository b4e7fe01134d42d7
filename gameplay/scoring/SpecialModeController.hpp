#pragma once

#include "engine/core/Event.hpp"

#include "framework/wiring/BaseObject.hpp"

namespace sqg {

class IGameConfig;
class SessionData;
class Time;

// Counts the star notes played; once enough have been played it switches the
// special mode on for a fixed time, during which every point counts several
// times. It starts at most once per play.
class SpecialModeController : public BaseObject {
 public:
  SpecialModeController(const IGameConfig& config, const SessionData& session, const Time& time);

  void Construct() {}
  using Injections = di::Inject<&BaseObject::Construct, &SpecialModeController::Construct>;
  // Built-in song: the charge needed follows the chart's star notes.
  void Init();
  // Local song: no chart to count; the generator reports its star notes.
  void InitLocalSong(float totalTime, int cantStarNotes);
  void NoteStarHitted();
  // Every playing frame with the track time.
  void Update(float songCurrentTime);
  void Reset();

  // Played ÷ needed; infinite or not a number when nothing is needed.
  float Progress() const;
  bool InSpecialMode() const { return _specialModeActive; }
  // The share of the special mode still to run: 1 when it starts, falling to 0
  // at its end; 0 whenever it is off.
  float ShareLeft() const;
  // How many times each point counts while the mode is on.
  int ScoreMultiplier() const;

  Event<>& OnLastStarNoteTimeReached() { return m_onLastStarNoteTimeReached; }
  Event<>& OnSpecialModeActivated() { return m_onSpecialModeActivated; }
  Event<>& OnSpecialModeEnd() { return m_onSpecialModeEnd; }
  Event<float>& OnValueChange() { return m_onValueChange; }

  int CantStarNotes() const { return _cantStarNotes; }
  int CantStarNotesHitted() const { return _cantStarNotesHitted; }
  bool Done() const { return _done; }

 private:
  float Charge() const;

  const IGameConfig& m_config;
  const SessionData& m_session;
  const Time& m_time;
  int _cantStarNotes = 0;
  int _cantStarNotesHitted = 0;
  float _timeLastStarNote = 0.0F;
  bool _done = false;
  bool _specialModeActive = false;
  bool _lastStarNoteReached = false;
  Signal<> m_onLastStarNoteTimeReached;
  Signal<> m_onSpecialModeActivated;
  Signal<> m_onSpecialModeEnd;
  Signal<float> m_onValueChange;
  float _countTime = 0.0F;
};

}  // namespace sqg
