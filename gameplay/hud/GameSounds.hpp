#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace sqg {

// The play scene's sound effects, decoded once from the rendered sound files
// (count_tick.ogg, miss_01.ogg, ...). A file that is missing or unreadable
// leaves its clip empty: the game plays on without that sound.
class GameSounds {
 public:
  // The first folder of `folders` that holds a file wins for that name.
  static GameSounds Load(const std::vector<std::filesystem::path>& folders,
                         const std::vector<std::string>& names);
  // The folders searched by default: the build's rendered content, then the content folder.
  static std::vector<std::filesystem::path> DefaultFolders(
      const std::filesystem::path& contentFolder);

  // Empty when the sound was not found.
  AudioClipPtr Get(const std::string& name) const;
  std::size_t LoadedCount() const { return m_clips.size(); }

 private:
  std::map<std::string, AudioClipPtr> m_clips;
};

}  // namespace sqg
