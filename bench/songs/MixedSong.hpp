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
  static AudioClipPtr Mix(const std::filesystem::path& folder, const std::vector<std::string>& files);
  static void WriteWav(const AudioClip& clip, const std::filesystem::path& path);
};

}  // namespace sqg
