#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class AudioClip;
class AudioMixer;
class AudioSource;
class AudioVolumes;

// Plays the song and is the clock of the play scene. The track time is a
// counter advanced by the world's scaled frame time while the player
// considers itself playing; the audio output is started, paused and resumed
// alongside it and pulled towards it every frame, but never read back, so the
// chart stays locked to the frame clock whatever the audio device does.
class MusicPlayer : public BaseComponent {
 public:
  MusicPlayer();
  ~MusicPlayer() override;

  // Without a mixer (headless runs) the clock works the same, silently.
  void Construct(AudioMixer* audioMixer);
  // The player's music volume, followed while the player plays; without it
  // the music plays at its configured level.
  void ConstructVolumes(AudioVolumes* volumes);
  using Injections = di::Inject<&BaseComponent::Construct, &MusicPlayer::Construct,
                                &MusicPlayer::ConstructVolumes>;

  float time() const { return internalTime; }
  // The track time a press is judged at: the clock at the moment of the input
  // event being handled (between BeginInput and EndInput), less the player's
  // audio offset. Outside an event (the auto-player, the after-frame check)
  // it is the clock less the offset.
  float InputTime() const { return internalTime + m_inputLead - m_judgementOffset; }
  // Events are handled before the frame's updates, when the clock still
  // stands where the previous frame left it; the frame's step, which ends at
  // this frame's start, is about to be added. An event stamped `age` seconds
  // before this frame's start therefore happened `step - age` into that step.
  // Unstamped events (negative age: scripted input) are judged at the clock.
  void BeginInput(double age);
  void EndInput() { m_inputLead = 0.0F; }
  // Seconds the player hears (and so presses) late: taken off every press's time.
  void SetJudgementOffset(float seconds) { m_judgementOffset = seconds; }
  float JudgementOffset() const { return m_judgementOffset; }
  void SetTime(float value);
  // Length of the assigned clip in seconds; 0 without one.
  float Length() const;
  float Tempo() const;
  void SetTempo(float tempo);
  // The music's own level; what is heard is this times the player's music volume.
  void SetVolume(float volume);
  // The gain the output runs at now (0 without an output).
  float OutputVolume() const;
  bool IsPlaying() const { return _isPlaying; }
  bool HandleApplicationPause() const { return m_handleApplicationPause; }
  void SetHandleApplicationPause(bool value) { m_handleApplicationPause = value; }

  void Play(std::shared_ptr<const AudioClip> clip);
  void Pause();
  void Resume();
  void Stop();
  void Dispose();

  // The application lost (true) or regained (false) focus.
  void OnApplicationPause(bool paused);

  std::function<void()> onClipLoaded;

 protected:
  void Awake() override;
  // Advances the clock while playing.
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<AudioSource> audioSource;
  void ApplyVolume();

  std::shared_ptr<const AudioClip> m_clip;
  AudioVolumes* m_volumes = nullptr;
  std::uint64_t m_volumesRevision = 0;
  float m_volume = 1.0F;
  float internalTime = 0.0F;
  float m_inputLead = 0.0F;
  float m_judgementOffset = 0.0F;
  float m_tempo = 1.0F;
  bool _isPlaying = false;
  bool m_handleApplicationPause = false;
};

}  // namespace sqg
