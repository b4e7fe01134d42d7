/*
 * Drives one mixer voice held for the object's lifetime, plus extra voices for overlapping
 * one-shots, by turning playback calls into queued mixer commands. Play state is kept here, and
 * the end of a clip is noticed only when a method asks the mixer through RefreshEnded. FollowClock
 * compares the audible position with an outside clock and corrects it by a seek or a slight rate
 * change. Everything here belongs on the main thread, as the mixer's voice operations do.
 */
#include "engine/audio/AudioSource.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioMixer.hpp"

namespace sqg {

namespace {

// How strongly FollowClock pulls drift in, per second: a 10 ms drift asks
// for the full 0.5 % nudge, and a steady clock error e leaves e / gain.
constexpr double kClockGain = 0.5;

}  // namespace

AudioSource::AudioSource(AudioMixer& mixer) : m_mixer(mixer), m_voice(mixer.AcquireVoice(false)) {
  // Throwing here skips the destructor, which is right because there is no voice to release.
  if (m_voice < 0) {
    throw std::runtime_error("No free audio voice for a new audio source");
  }
}

// The mixer is held by reference and must outlive the source.
AudioSource::~AudioSource() {
  ReleaseOneShots();
  m_mixer.ReleaseVoice(m_voice);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Stopping first also ends the one-shots and discards a start time set earlier, so SetTime has
  // to follow SetClip.
  Stop();
  m_clip = std::move(clip);
  m_mixer.SetVoiceClip(m_voice, m_clip);
}

void AudioSource::Play() {
  if (!m_clip) {
    return;
  }
  // A time set while stopped is used once; calling Play while playing or paused restarts from 0.
  const double start = m_state == State::Stopped ? m_startTime : 0.0;
  m_startTime = 0.0;
  if (m_state == State::Paused) {
    // One-shots paused with the source carry on; they would hold their
    // voices forever otherwise.
    for (const OneShot& shot : m_oneShots) {
      m_mixer.PauseVoice(shot.voice, false);
    }
  }
  m_mixer.PlayVoice(m_voice, start);
  m_state = State::Playing;
  m_resync = true;
}

void AudioSource::Pause() {
  // Without this, a clip that had already run out would be marked as paused.
  RefreshEnded();
  if (m_state != State::Playing) {
    return;
  }
  m_mixer.PauseVoice(m_voice, true);
  for (const OneShot& shot : m_oneShots) {
    m_mixer.PauseVoice(shot.voice, true);
  }
  m_state = State::Paused;
}

void AudioSource::UnPause() {
  if (m_state != State::Paused) {
    return;
  }
  m_mixer.PauseVoice(m_voice, false);
  for (const OneShot& shot : m_oneShots) {
    m_mixer.PauseVoice(shot.voice, false);
  }
  m_state = State::Playing;
  m_resync = true;
}

void AudioSource::Stop() {
  m_mixer.StopVoice(m_voice);
  ReleaseOneShots();
  m_state = State::Stopped;
  m_startTime = 0.0;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) {
    return;
  }
  // Forget one-shots that have finished so their voices return to the pool.
  std::erase_if(m_oneShots, [this](const OneShot& shot) {
    if (!m_mixer.VoiceEnded(shot.voice)) {
      return false;
    }
    m_mixer.ReleaseVoice(shot.voice);
    return true;
  });
  // Passing false keeps the mixer's Update from freeing the voice while m_oneShots still holds its
  // index.
  const int voice = m_mixer.AcquireVoice(false);
  if (voice < 0) {
    spdlog::warn("No free audio voice; one-shot skipped");
    return;
  }
  m_mixer.SetVoiceClip(voice, std::move(clip));
  m_mixer.SetVoiceVolume(voice, EffectiveVolume() * volumeScale);
  m_mixer.SetVoiceRate(voice, m_pitch);
  m_mixer.PlayVoice(voice, 0.0);
  // The pause must follow PlayVoice, because applying a Play command clears the paused flag.
  if (m_state == State::Paused) {
    m_mixer.PauseVoice(voice, true);
  }
  m_oneShots.push_back({voice, volumeScale});
}

void AudioSource::PlayClipAtPoint(AudioMixer& mixer, AudioClipPtr clip,
                                  const std::array<float, 3>& /*worldPosition*/, float volume) {
  if (!clip) {
    return;
  }
  // Nobody keeps this index, so Update frees the voice once it ends; looping stays off from
  // AcquireVoice, so it can end.
  const int voice = mixer.AcquireVoice(true);
  if (voice < 0) {
    spdlog::warn("No free audio voice; clip at point skipped");
    return;
  }
  mixer.SetVoiceClip(voice, std::move(clip));
  mixer.SetVoiceVolume(voice, volume);
  mixer.PlayVoice(voice, 0.0);
}

void AudioSource::RefreshEnded() const {
  if (m_state == State::Playing && m_mixer.VoiceEnded(m_voice)) {
    m_state = State::Stopped;
  }
}

bool AudioSource::IsPlaying() const {
  RefreshEnded();
  return m_state == State::Playing;
}

double AudioSource::Time() const {
  RefreshEnded();
  if (!m_clip) {
    return 0.0;
  }
  if (m_state == State::Stopped) {
    return m_startTime;
  }
  return m_mixer.VoicePosition(m_voice);
}

void AudioSource::SetTime(double seconds) {
  if (!m_clip) {
    return;
  }
  seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, m_clip->Length());
  // A seek does not restart an ended voice, so the state is refreshed first and the time kept for
  // the next Play.
  RefreshEnded();
  if (m_state == State::Stopped) {
    m_startTime = seconds;
    return;
  }
  m_mixer.SeekVoice(m_voice, seconds);
  m_resync = true;
}

void AudioSource::SetVolume(float volume) {
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  SendVolume();
}

void AudioSource::SetPitch(float pitch) {
  // Negative pitch becomes 0, at which the mixer holds the voice in place, silent.
  m_pitch = std::max(pitch, 0.0f);
  SendRate();
}

void AudioSource::SetLoop(bool loop) {
  m_loop = loop;
  m_mixer.SetVoiceLoop(m_voice, loop);
}

void AudioSource::SetMute(bool mute) {
  m_mute = mute;
  SendVolume();
}

void AudioSource::SendVolume() {
  m_mixer.SetVoiceVolume(m_voice, EffectiveVolume());
  for (const OneShot& shot : m_oneShots) {
    m_mixer.SetVoiceVolume(shot.voice, EffectiveVolume() * shot.volumeScale);
  }
}

void AudioSource::SendRate() {
  m_mixer.SetVoiceRate(m_voice, static_cast<double>(m_pitch) * m_nudge);
  for (const OneShot& shot : m_oneShots) {
    // One-shots take the plain pitch, since only the main voice follows the clock.
    m_mixer.SetVoiceRate(shot.voice, m_pitch);
  }
}

void AudioSource::ReleaseOneShots() {
  for (const OneShot& shot : m_oneShots) {
    m_mixer.ReleaseVoice(shot.voice);
  }
  m_oneShots.clear();
}

void AudioSource::FollowClock(double trackTime) {
  if (!IsPlaying() || !m_clip) {
    return;
  }
  // What the listener hears now left the mixer one output latency ago.
  const double audible = Time() - m_mixer.OutputLatency() * m_pitch * m_nudge;
  // Positive drift means the audio is ahead of the track.
  const double drift = audible - trackTime;
  const bool jump =
      std::abs(drift) > kClockJumpThreshold || (m_resync && std::abs(drift) > kClockTolerance);
  // After a play, unpause or seek, one call may jump on a smaller drift; later calls need the
  // larger threshold.
  m_resync = false;
  double nudge = 1.0;
  if (jump) {
    // The seek aims ahead by the latency: at track time 10 s, latency 0.05 s and pitch 2, it goes
    // to 10.1 s.
    const double target = trackTime + m_mixer.OutputLatency() * m_pitch;
    if (target >= m_clip->Length()) {
      return;
    }
    m_mixer.SeekVoice(m_voice, std::max(0.0, target));
  } else {
    // Audio 4 ms ahead gives 1 - 0.004 * 0.5 = 0.998, so it plays 0.2 % slower until the clock
    // catches up.
    nudge = 1.0 - std::clamp(drift * kClockGain, -kMaxClockNudge, kMaxClockNudge);
  }
  // Sending only changes keeps steady playback from filling the command ring.
  if (nudge != m_nudge) {
    m_nudge = nudge;
    SendRate();
  }
}

}  // namespace sqg
