/*
 * Keeps the song's time in its own counter and steers an optional audio output from it. Play,
 * Pause, Resume and Stop change the playing flag and the output together, and Update moves the
 * counter only while that flag is set. Input handling adds a short-lived lead on top of the
 * counter without changing it.
 */
#include "songs/audio/MusicPlayer.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioVolumes.hpp"
#include "engine/core/World.hpp"
#include "framework/config/IGameConfig.hpp"

namespace sqg {

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Construct(AudioMixer* audioMixer) {
  if (audioMixer != nullptr) audioSource = std::make_unique<AudioSource>(*audioMixer);
  // Needs m_configurator to be set already. It comes after the output is made so that the level
  // reaches it.
  SetVolume(m_configurator->MusicGameVolume());
}

void MusicPlayer::ConstructVolumes(AudioVolumes* volumes) {
  m_volumes = volumes;
  ApplyVolume();
}

void MusicPlayer::Awake() {
  m_handleApplicationPause = false;
}

void MusicPlayer::SetTime(float value) {
  if (audioSource != nullptr) audioSource->SetTime(value);
  internalTime = value;
}

float MusicPlayer::Length() const {
  return m_clip ? static_cast<float>(m_clip->Length()) : 0.0F;
}

float MusicPlayer::Tempo() const {
  return audioSource != nullptr ? audioSource->Pitch() : m_tempo;
}

void MusicPlayer::SetTempo(float tempo) {
  m_tempo = tempo;
  if (audioSource != nullptr) audioSource->SetPitch(tempo);
}

void MusicPlayer::SetVolume(float volume) {
  m_volume = volume;
  ApplyVolume();
}

void MusicPlayer::ApplyVolume() {
  // Remembering the revision here keeps Update from applying the same volume again until the next
  // change.
  if (m_volumes != nullptr) m_volumesRevision = m_volumes->Revision();
  if (audioSource != nullptr)
    audioSource->SetVolume(m_volume * (m_volumes != nullptr ? m_volumes->Music() : 1.0F));
}

float MusicPlayer::OutputVolume() const {
  return audioSource != nullptr ? audioSource->Volume() : 0.0F;
}

void MusicPlayer::Play(std::shared_ptr<const AudioClip> clip) {
  // A clip handed over during play is ignored; Pause or Stop has to come first.
  if (_isPlaying) return;
  internalTime = 0.0F;
  m_clip = std::move(clip);
  if (audioSource != nullptr) {
    audioSource->Stop();
    audioSource->SetClip(m_clip);
    audioSource->Play();
  }
  // Handlers already see the new clip's Length, but IsPlaying is still false for them.
  if (onClipLoaded) onClipLoaded();
  _isPlaying = true;
}

void MusicPlayer::Pause() {
  if (audioSource != nullptr) audioSource->Pause();
  _isPlaying = false;
}

void MusicPlayer::Resume() {
  if (audioSource != nullptr) audioSource->UnPause();
  _isPlaying = true;
}

void MusicPlayer::Stop() {
  if (audioSource != nullptr) audioSource->Stop();
  // Unlike Pause, this rewinds the clock, so a later Resume counts from zero.
  internalTime = 0.0F;
  _isPlaying = false;
}

void MusicPlayer::Dispose() {
  _isPlaying = false;
  Stop();
}

void MusicPlayer::Update() {
  // The Settings sliders move the volume while a preview or the menu plays.
  if (m_volumes != nullptr && m_volumes->Revision() != m_volumesRevision) ApplyVolume();
  // The volume check stands above this return so that slider changes are also heard by a paused
  // player.
  if (!_isPlaying) return;
  internalTime += static_cast<float>(GetWorld().GetTime().DeltaTime());
  if (audioSource != nullptr) audioSource->FollowClock(internalTime);
}

void MusicPlayer::BeginInput(double age) {
  // Cleared first so that an unstamped event does not inherit the lead of the one before.
  m_inputLead = 0.0F;
  if (!_isPlaying || age < 0.0) return;
  const Time& clock = GetWorld().GetTime();
  const double step = clock.DeltaTime();
  // The step is in scaled time, so the age is scaled to match. With a step of 0.008 at time scale
  // 0.5, an age of 0.004 gives a lead of 0.006; an age of 0.020 would give -0.002 and is clamped
  // to 0.
  const double lead = step - age * clock.TimeScale();
  m_inputLead = static_cast<float>(std::clamp(lead, 0.0, step));
}

void MusicPlayer::OnDestroy() {
  Stop();
}

void MusicPlayer::OnApplicationPause(bool paused) {
  if (!m_handleApplicationPause) return;
  if (paused && _isPlaying) {
    Pause();
  } else if (!paused && !_isPlaying) {
    Resume();
  }
}

}  // namespace sqg
