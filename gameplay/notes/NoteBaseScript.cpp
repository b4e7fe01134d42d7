#include "gameplay/notes/NoteBaseScript.hpp"

#include "engine/core/Time.hpp"
#include "framework/config/IGameConfig.hpp"
#include "framework/session/SessionData.hpp"
#include "gameplay/charts/NoteData.hpp"
#include "gameplay/engine/GameEngine.hpp"
#include "gameplay/engine/MusicPlayer.hpp"
#include "gameplay/input/GameInputChecker.hpp"
#include "gameplay/notes/NotePool.hpp"
#include "gameplay/scoring/SpecialModeController.hpp"

namespace sqg {

// Every object subscribes once, when its pool makes it, and acts only while
// it is in the state the event concerns: re-subscribing on every spawn would
// churn the events' storage for each note of a song.
NoteBaseScript::~NoteBaseScript() {
  if (m_services.gameEngine != nullptr) m_services.gameEngine->OnGameEnd().Unsubscribe(m_gameEndToken);
  if (m_services.gameInputChecker != nullptr) m_services.gameInputChecker->OnDestroyNote().Unsubscribe(m_destroyToken);
  if (m_services.specialModeController != nullptr) {
    m_services.specialModeController->OnSpecialModeActivated().Unsubscribe(m_specialOnToken);
    m_services.specialModeController->OnSpecialModeEnd().Unsubscribe(m_specialEndToken);
  }
}

void NoteBaseScript::Construct(const NoteServices& services) { m_services = services; }

void NoteBaseScript::Awake() {
  _blinkScale = BlinkScale(m_services.config->TimeToScaleNoteUpInButtonEffect(),
                           m_services.config->TimeToScaleNoteDownInButtonEffect());
  _fadeOutScale = FadeOutScale();
  _blink = BlinkAction(8.0F);
  // From OnSpawned to OnDespawned.
  m_gameEndToken = m_services.gameEngine->OnGameEnd().Subscribe([this](GameEngine::EndGameStates state) {
    if (m_pool != nullptr && state == GameEngine::EndGameStates::LOSE) _blink.Start();
  });
  // While enabled.
  if (m_services.gameInputChecker != nullptr) {
    m_destroyToken = m_services.gameInputChecker->OnDestroyNote().Subscribe([this](const NoteData& n) {
      if (m_active) OnDestroyNote(n);
    });
  }
  // From InitNote to DestroyNote.
  auto& special = *m_services.specialModeController;
  m_specialOnToken = special.OnSpecialModeActivated().Subscribe([this] {
    if (m_listensToSpecialMode) OnSpecialModeActivated();
  });
  m_specialEndToken = special.OnSpecialModeEnd().Subscribe([this] {
    if (m_listensToSpecialMode) OnSpecialModeEnd();
  });
}

void NoteBaseScript::SetActive(bool active) { m_active = active; }

void NoteBaseScript::OnSpawned(NotePool* pool) { m_pool = pool; }

void NoteBaseScript::OnDespawned() {
  Reset();
  m_pool = nullptr;
}

void NoteBaseScript::InitNote(std::shared_ptr<NoteData> data, std::function<void(NoteBaseScript&)> onNoteDestroyed) {
  noteData = std::move(data);
  m_listensToSpecialMode = true;
  const auto& special = *m_services.specialModeController;
  const auto& session = *m_services.session;
  const auto lane = static_cast<std::size_t>(noteData->stringPos < 0 ? 0 : noteData->stringPos % 3);
  m_color = noteData->isStarNote() ? session.colorParticleSpecialNote : session.colorParticlesInButtons[lane];
  UpdateUI();
  if (special.InSpecialMode()) OnSpecialModeActivated();
  OnNoteDestroyed = std::move(onNoteDestroyed);
}

void NoteBaseScript::UpdateUI() {
  m_localPosition = m_services.gameEngine->GetNotePositionInWorld(*noteData, m_localPosition.z);
  m_look = noteData->isStarNote() ? Look::Star : Look::StringNote;
  _sprNormal = m_look;
}

float NoteBaseScript::ImageScale() const {
  if (m_imageZero) return 0.0F;
  return _blinkScale.Factor() * _fadeOutScale.Factor();
}

void NoteBaseScript::Update() { BaseUpdate(); }

void NoteBaseScript::BaseUpdate() {
  const float dt = static_cast<float>(m_services.time->DeltaTime());
  const float t = m_services.musicPlayer->time();
  if (EffectsEnabled()) {
    if (!isTouched) _blinkScale.Step(dt);
    _fadeOutScale.Step(dt);
  }
  _blink.Step(dt);
  const float overButton = m_services.gameInputChecker->AnimationOverButtonTime();
  if (t >= noteData->time - overButton && !isAnimActiveTouchArea) ExecuteStickWithButtonAnim();
  if (isAnimActiveTouchArea && _blinkScale.IsActive()) {
    m_localPosition.y = m_services.gameEngine->ConvertTimeToY(t + overButton);
  }
}

void NoteBaseScript::ExecuteStickWithButtonAnim() {
  if (noteData->noteParentId != 0 || isTouched || isAnimActiveTouchArea) return;
  isAnimActiveTouchArea = true;
  _blinkScale.Start();
}

void NoteBaseScript::MarkAsTouched(bool fadeOut) {
  isTouched = true;
  if (fadeOut) {
    _blinkScale.Stop();
    _fadeOutScale.Start();
  }
  if (!EffectsEnabled()) m_imageZero = true;
}

void NoteBaseScript::Vibrate() const {
  if (m_services.vibrate) {
    m_services.vibrate(static_cast<long long>(m_services.config->VibrateMsOnNoteHit()),
                       m_services.config->VibrateAmplitudeOnNoteHit());
  }
}

void NoteBaseScript::OnSpecialModeActivated() { m_look = Look::Special; }

void NoteBaseScript::OnSpecialModeEnd() { m_look = _sprNormal; }

float NoteBaseScript::timeFinish() const {
  if (noteData->noteIdTo != 0 && noteData->NoteChild) return noteData->NoteChild->time;
  return noteData->time + noteData->duration;
}

void NoteBaseScript::OnDestroyNote(const NoteData& data) {
  if (noteData && data.id == noteData->id) MarkToDestroy();
}

void NoteBaseScript::MarkToDestroy() {
  if (isMarkToDestroy) return;
  isMarkToDestroy = true;
  m_destroyDelay = m_services.config->SecondsToDestroynote();
}

void NoteBaseScript::TickDelayedCalls(float dt) {
  if (m_destroyDelay < 0.0F) return;
  m_destroyDelay -= dt;
  if (m_destroyDelay <= 0.0F) {
    m_destroyDelay = -1.0F;
    DestroyNote();
  }
}

void NoteBaseScript::DestroyNote() {
  m_listensToSpecialMode = false;
  SetActive(false);
  if (m_pool != nullptr) m_pool->Despawn(*this);
  // Copy out first: the handler may be replaced when the object is reused.
  auto handler = std::move(OnNoteDestroyed);
  OnNoteDestroyed = nullptr;
  if (handler) handler(*this);
}

void NoteBaseScript::Dispose() { DestroyNote(); }

void NoteBaseScript::Reset() {
  SetActive(false);
  isAnimActiveTouchArea = false;
  isTouched = false;
  isMissed = false;
  isMarkToDestroy = false;
  // A destruction still pending belongs to the note's previous use.
  m_destroyDelay = -1.0F;
  _blinkScale.Stop();
  _fadeOutScale.Stop();
  m_imageZero = false;
  _blink.Stop();
}

}  // namespace sqg
