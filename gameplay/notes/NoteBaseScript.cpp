/*
 * Runs the life of a pooled note object from spawn to return. InitNote binds it to a chart note
 * and places it through the virtual UpdateUI, then BaseUpdate advances its effects each frame. A
 * destroy broadcast schedules DestroyNote after a delay, while Dispose runs it at once; either way
 * the object goes back to its pool before the handler given to InitNote is told. Event
 * subscriptions outlast these uses, so m_pool and the listening flags decide whether an event
 * concerns the object now.
 */
#include "gameplay/notes/NoteBaseScript.hpp"

#include "engine/core/World.hpp"
#include "framework/charts/NoteData.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/PlaySettings.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/notes/NotesSpawner.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"
#include "songs/audio/MusicPlayer.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

namespace {
// Registering, scheduling and cancelling the delayed destruction must all use this same key.
constexpr const char* kDestroyNote = "DestroyNote";
}

NoteBaseScript::~NoteBaseScript() = default;

void NoteBaseScript::Construct(SpecialModeController& specialModeController, GameEngine& gameEngine,
                               NotesSpawner& notesSpawner, GameInputChecker& gameInputChecker,
                               MusicPlayer& musicPlayer, SessionData& sessionData,
                               PlaySettings& playSettings) {
  m_specialModeController = &specialModeController;
  m_gameEngine = &gameEngine;
  m_notesSpawner = &notesSpawner;
  m_gameInputChecker = &gameInputChecker;
  m_musicPlayer = &musicPlayer;
  m_session = &sessionData;
  m_playSettings = &playSettings;
}

// Every object subscribes once, when it first wakes (its first spawn), and
// acts only while it is in the state the event concerns: subscribing on every
// spawn and enable would churn the events' storage for each note of a song.
void NoteBaseScript::Awake() {
  RegisterInvokable(kDestroyNote, [this] { DestroyNote(); });
  _blinkScale = BlinkScale(m_configurator->TimeToScaleNoteUpInButtonEffect(),
                           m_configurator->TimeToScaleNoteDownInButtonEffect());
  _fadeOutScale = FadeOutScale();
  _blink = BlinkAction(8.0F);
  // From OnSpawned to OnDespawned.
  Keep(m_gameEngine->OnGameEnd().Subscribe([this](GameEngine::EndGameStates state) {
    if (m_pool != nullptr && state == GameEngine::EndGameStates::LOSE) {
      // BaseUpdate steps the blink with this same real-time clock; starting it on another clock
      // would give a wrong elapsed time.
      _blink.Start(GetWorld().GetTime().RealtimeSinceStartup());
    }
  }));
  // While enabled (or resting in a chain, which is disabled only to save its per-frame calls).
  Keep(m_gameInputChecker->OnDestroyNote().Subscribe([this](const NoteData& n) {
    if (HearsDestroy()) OnDestroyNote(n);
  }));
  // From InitNote to DestroyNote.
  Keep(m_specialModeController->OnSpecialModeActivated().Subscribe([this] {
    if (m_listensToSpecialMode) OnSpecialModeActivated();
  }));
  Keep(m_specialModeController->OnSpecialModeEnd().Subscribe([this] {
    if (m_listensToSpecialMode) OnSpecialModeEnd();
  }));
}

void NoteBaseScript::SetActive(bool active) {
  GetGameObject().SetActive(active);
}

bool NoteBaseScript::IsActive() const {
  return GetGameObject().ActiveSelf();
}

const std::string& NoteBaseScript::Name() const {
  return GetGameObject().Name();
}

void NoteBaseScript::SetName(std::string name) {
  GetGameObject().SetName(std::move(name));
}

Vector3 NoteBaseScript::LocalPosition() const {
  return GetTransform().LocalPosition();
}

void NoteBaseScript::SetLocalPosition(Vector3 position) {
  GetTransform().SetLocalPosition(position);
}

bool NoteBaseScript::EffectsEnabled() const {
  return m_playSettings->effectsEnabled;
}

void NoteBaseScript::LogError(const std::string& message) const {
  GetWorld().GetLog().Error(message);
}

void NoteBaseScript::OnSpawned(di::IMemoryPool& pool) {
  m_pool = &pool;
}

void NoteBaseScript::OnDespawned() {
  // Reset is virtual, so a derived note clears its own state here too.
  Reset();
  // Back in the pool the object is like any other: its next note decides.
  if (m_restsInChain) SetEnabled(true);
  m_restsInChain = false;
  m_pool = nullptr;
}

// The order matters: UpdateUI reads noteData, and derived versions copy m_color, so both are set
// before it runs.
void NoteBaseScript::InitNote(std::shared_ptr<NoteData> data,
                              std::function<void(NoteBaseScript&)> onNoteDestroyed) {
  noteData = std::move(data);
  m_listensToSpecialMode = true;
  m_restsInChain = NotesSpawner::IsPlainChainMember(*noteData);
  SetEnabled(!m_restsInChain);
  // A negative string falls to lane 0 and the others wrap into 0 to 2, so string 5 gives 5 % 3 =
  // 2.
  const auto lane = static_cast<std::size_t>(noteData->stringPos < 0 ? 0 : noteData->stringPos % 3);
  m_color = noteData->isStarNote() ? m_session->colorParticleSpecialNote
                                   : m_session->colorParticlesInButtons[lane];
  UpdateUI();
  // A note born during special mode missed the activation event. This comes after UpdateUI, which
  // would otherwise overwrite the special look.
  if (m_specialModeController->InSpecialMode()) OnSpecialModeActivated();
  OnNoteDestroyed = std::move(onNoteDestroyed);
}

void NoteBaseScript::UpdateUI() {
  SetLocalPosition(m_gameEngine->GetNotePositionInWorld(*noteData, LocalPosition().z));
  m_look = noteData->isStarNote() ? Look::Star : Look::StringNote;
  // Kept apart from m_look so that OnSpecialModeEnd can bring back the look the note had before.
  _sprNormal = m_look;
}

// The pulse and the fade multiply: factors of 1.2 and 0.5 draw the image at 0.6. The zero flag
// overrides both.
float NoteBaseScript::ImageScale() const {
  if (m_imageZero) return 0.0F;
  return _blinkScale.Factor() * _fadeOutScale.Factor();
}

void NoteBaseScript::Update() {
  BaseUpdate();
}

void NoteBaseScript::BaseUpdate() {
  const float dt = static_cast<float>(GetWorld().GetTime().DeltaTime());
  const float t = m_musicPlayer->time();
  if (EffectsEnabled()) {
    // A touched note no longer advances its pulse, but its fade-out still runs.
    if (!isTouched) _blinkScale.Step(dt);
    _fadeOutScale.Step(dt);
  }
  _blink.Step(GetWorld().GetTime().RealtimeSinceStartup());
  const float overButton = m_gameInputChecker->AnimationOverButtonTime();
  // With a note at 10.0 and an over-button time of 0.2, the animation starts once the music
  // reaches 9.8.
  if (t >= noteData->time - overButton && !isAnimActiveTouchArea) ExecuteStickWithButtonAnim();
  if (isAnimActiveTouchArea && _blinkScale.IsActive()) {
    Vector3 position = LocalPosition();
    // Recomputed from the music time each frame, so the image keeps a constant lead over the
    // current time instead of staying at its chart position. It stops following when the pulse
    // ends.
    position.y = m_gameEngine->ConvertTimeToY(t + overButton);
    SetLocalPosition(position);
  }
}

void NoteBaseScript::ExecuteStickWithButtonAnim() {
  // Chain followers never start the pulse. They return before the flag is set, so BaseUpdate
  // simply asks again on the next frame.
  if (noteData->noteParentId != 0 || isTouched || isAnimActiveTouchArea) return;
  isAnimActiveTouchArea = true;
  _blinkScale.Start();
}

void NoteBaseScript::MarkAsTouched(bool fadeOut) {
  // The spawner's per-string query skips touched notes, so this also keeps a second press from
  // finding the note.
  isTouched = true;
  if (fadeOut) {
    _blinkScale.Stop();
    _fadeOutScale.Start();
  }
  // With effects off the fade is never stepped, so the image is hidden at once, whatever fadeOut
  // says.
  if (!EffectsEnabled()) m_imageZero = true;
}

void NoteBaseScript::Vibrate() const {
  m_nativeBridge->Vibrate(static_cast<std::int64_t>(m_configurator->VibrateMsOnNoteHit()),
                          m_configurator->VibrateAmplitudeOnNoteHit());
}

void NoteBaseScript::OnSpecialModeActivated() {
  m_look = Look::Special;
}

void NoteBaseScript::OnSpecialModeEnd() {
  m_look = _sprNormal;
}

// A note at 12.0 lasting 1.5 ends at 13.5, but if it links to a child at 14.0 it ends at 14.0. An
// id without a child pointer falls back to the duration.
float NoteBaseScript::timeFinish() const {
  if (noteData->noteIdTo != 0 && noteData->NoteChild) return noteData->NoteChild->time;
  return noteData->time + noteData->duration;
}

// A resting chain member is disabled, so the first test fails for it although it must still end
// with its chain; being active in the hierarchy is enough there.
bool NoteBaseScript::HearsDestroy() const {
  return IsActiveAndEnabled() || (m_restsInChain && GetGameObject().ActiveInHierarchy());
}

void NoteBaseScript::OnDestroyNote(const NoteData& data) {
  // The broadcast reaches every listening object, so the id picks the one meant. Reset leaves
  // noteData in place, which is why HearsDestroy must first rule out objects resting in the pool.
  if (noteData && data.id == noteData->id) MarkToDestroy();
}

void NoteBaseScript::MarkToDestroy() {
  // The first call fixes the moment of destruction; repeated broadcasts do not schedule another.
  if (isMarkToDestroy) return;
  isMarkToDestroy = true;
  Invoke(kDestroyNote, m_configurator->SecondsToDestroynote());
}

void NoteBaseScript::DestroyNote() {
  m_listensToSpecialMode = false;
  if (m_pool != nullptr) {
    // The pool tells the object (OnDespawned) and deactivates it.
    m_pool->DespawnItem(*this);
  } else {
    SetActive(false);
  }
  // Copy out first: the handler may be replaced when the object is reused.
  auto handler = std::move(OnNoteDestroyed);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. A repeated
  // DestroyNote then has no handler left to call.
  OnNoteDestroyed = nullptr;
  // The object is already back in its pool here, so the handler must not count on its play state.
  if (handler) handler(*this);
}

void NoteBaseScript::Dispose() {
  DestroyNote();
}

// The look, colour and noteData are left as they are, because InitNote sets them again for the
// next note.
void NoteBaseScript::Reset() {
  isAnimActiveTouchArea = false;
  isTouched = false;
  isMissed = false;
  isMarkToDestroy = false;
  // A destruction still pending belongs to the note's previous use.
  CancelInvoke(kDestroyNote);
  _blinkScale.Stop();
  _fadeOutScale.Stop();
  m_imageZero = false;
  _blink.Stop();
}

}  // namespace sqg
