/*
 * Picks a clip evenly at random from its own seeded generator, so equal seeds and clip counts
 * repeat the same sequence.
 */
#include "gameplay/hud/RandomSoundPlayer.hpp"

#include "engine/audio/AudioSource.hpp"

namespace sqg {

RandomSoundPlayer::RandomSoundPlayer(std::vector<AudioClipPtr> clips, unsigned seed)
    : audioClips(std::move(clips)), m_random(seed) {}

int RandomSoundPlayer::PlayRandom(AudioMixer* mixer, float volume) {
  if (audioClips.empty()) return -1;
  std::uniform_int_distribution<std::size_t> pick(0, audioClips.size() - 1);
  const std::size_t index = pick(m_random);
  // A null mixer or clip makes no sound, yet the picked index is still returned.
  if (mixer != nullptr && audioClips[index])
    AudioSource::PlayClipAtPoint(*mixer, audioClips[index], {0.0F, 0.0F, 0.0F}, volume);
  return static_cast<int>(index);
}

}  // namespace sqg
