#pragma once

#include <functional>
#include <memory>

#include "framework/wiring/BaseComponent.hpp"

namespace sqg {

class AudioClip;
class AudioMixer;
class AudioSource;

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
  using Injections = di::Inject<&BaseComponent::Construct, &MusicPlayer::Construct>;

  float time() const { return internalTime; }
  void SetTime(float value);
  // Length of the assigned clip in seconds; 0 without one.
  float Length() const;
  float Tempo() const;
  void SetTempo(float tempo);
  void SetVolume(float volume);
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
  std::shared_ptr<const AudioClip> m_clip;
  float internalTime = 0.0F;
  float m_tempo = 1.0F;
  bool _isPlaying = false;
  bool m_handleApplicationPause = false;
};

}  // namespace sqg
