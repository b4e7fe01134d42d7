#pragma once

#include <random>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace sqg {

class AudioMixer;

// A set of clips of which one, picked at random, is played at a time: the
// sounds of a press that found no note.
class RandomSoundPlayer {
 public:
  explicit RandomSoundPlayer(std::vector<AudioClipPtr> clips = {},
                             unsigned seed = std::random_device{}());

  // Plays one clip once on its own voice at `volume`; nothing without a
  // mixer or clips. Returns the index played, or -1.
  int PlayRandom(AudioMixer* mixer, float volume = 1.0F);

  std::vector<AudioClipPtr> audioClips;

 private:
  std::mt19937 m_random;
};

}  // namespace sqg
