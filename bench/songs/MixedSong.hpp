#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace sqg {

// What a player would have as one music file: the backing track and its
// stems of a pack song summed into a single clip.
class MixedSong {
 public:
  // `gain` scales the sum (1: each of two stems at half level).
  static AudioClipPtr Mix(const std::filesystem::path& folder,
                          const std::vector<std::string>& files, float gain = 1.0f);
  static void WriteWav(const AudioClip& clip, const std::filesystem::path& path);
};

}  // namespace sqg
