#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace sqg {

class AudioMixer;

// A player of one clip at a time on the mixer, plus any number of one-shot
// clips alongside it. Main thread only. Starting, pausing and seeking take
// effect at the next mixed block; what the getters report is what was last
// requested until the audio thread has caught up.
class AudioSource {
 public:
  // Largest rate change FollowClock applies, as a fraction (0.5 %: inaudible).
  static constexpr double kMaxClockNudge = 0.005;
  // Drift FollowClock aims to stay within, and the drift above which it jumps.
  static constexpr double kClockTolerance = 0.010;
  static constexpr double kClockJumpThreshold = 0.100;

  explicit AudioSource(AudioMixer& mixer);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const AudioClipPtr& Clip() const { return m_clip; }
  // Assigning a clip stops the source.
  void SetClip(AudioClipPtr clip);

  // Starts the clip from the position set while stopped (0 by default), or
  // restarts it from 0 when already playing or paused. Nothing without a clip.
  void Play();
  void Pause();
  void UnPause();
  // Stops the clip and the one-shots, and rewinds to 0.
  void Stop();
  // Plays `clip` once beside the current clip; one-shots may overlap and
  // follow the source's volume, mute, pause and stop.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  // Plays a clip once on a voice of its own. Sound is not placed in space, so
  // the world position is accepted and ignored.
  static void PlayClipAtPoint(AudioMixer& mixer, AudioClipPtr clip,
                              const std::array<float, 3>& worldPosition, float volume = 1.0f);

  // True from Play until Pause, Stop or the end of a clip that does not loop.
  bool IsPlaying() const;
  bool IsPaused() const { return m_state == State::Paused; }

  // Playback position in seconds of clip time.
  double Time() const;
  void SetTime(double seconds);

  float Volume() const { return m_volume; }
  void SetVolume(float volume);
  // Playback rate; 1 is the clip's own speed and pitch.
  float Pitch() const { return m_pitch; }
  void SetPitch(float pitch);
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop);
  bool Mute() const { return m_mute; }
  void SetMute(bool mute);

  // Keeps the audible position in step with an external clock (the music
  // player's track time), to be called every frame while playing. Drift within
  // kClockTolerance is pulled in by changing the playback rate by at most
  // kMaxClockNudge; the source jumps to the clock only after a pause, a seek
  // or a drift above kClockJumpThreshold.
  void FollowClock(double trackTime);
  // Current rate factor applied by FollowClock (1 when in step).
  double ClockNudge() const { return m_nudge; }

 private:
  enum class State { Stopped, Playing, Paused };

  void RefreshEnded() const;
  void SendVolume();
  void SendRate();
  void ReleaseOneShots();
  float EffectiveVolume() const { return m_mute ? 0.0f : m_volume; }

  AudioMixer& m_mixer;
  int m_voice;
  AudioClipPtr m_clip;
  mutable State m_state = State::Stopped;
  double m_startTime = 0.0;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  bool m_loop = false;
  bool m_mute = false;
  double m_nudge = 1.0;
  bool m_resync = true;
  struct OneShot {
    int voice;
    float volumeScale;
  };
  std::vector<OneShot> m_oneShots;
};

}  // namespace sqg
