#pragma once

#include "engine/audio/AudioClip.hpp"

namespace sqg {

// Button sounds and the menu music, shared by every screen for the whole run.
// Main thread only.
class ISoundFxController {
 public:
  virtual ~ISoundFxController() = default;

  virtual void PlaySoundButtonPlay() = 0;
  virtual void PlaySoundButton() = 0;
  virtual void PlaySoundToggle() = 0;
  // Restarts the sound when repeated instead of overlapping it.
  virtual void PlaySoundChangeDifficulty() = 0;
  virtual void PlaySoundChangeTrack() = 0;
  // Starts the looping menu music unless it is already playing.
  virtual void PlayMusicMenu() = 0;
  virtual void StopMusicMenu() = 0;
  // A one-shot on the music source (the play scene's special-mode sounds).
  virtual void PlayGameSfxOneShot(AudioClipPtr clip) = 0;
};

}  // namespace sqg
