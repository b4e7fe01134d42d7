/*
 * Looks up each sound name through the folders in order and keeps the first file that decodes, so
 * Get later needs only a map lookup.
 */
#include "gameplay/hud/GameSounds.hpp"

#include "engine/audio/AudioDecoder.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

namespace fs = std::filesystem;

GameSounds GameSounds::Load(const std::vector<fs::path>& folders,
                            const std::vector<std::string>& names) {
  GameSounds sounds;
  for (const auto& name : names) {
    for (const auto& folder : folders) {
      // With an error code, a path that cannot be queried counts as no file instead of throwing.
      std::error_code ec;
      const fs::path file = folder / (name + ".ogg");
      if (!fs::is_regular_file(file, ec)) continue;
      try {
        // The right side is evaluated first, so a failed decode adds no entry and LoadedCount
        // stays exact.
        sounds.m_clips[name] = AudioDecoder::DecodeFile(file);
        break;
      } catch (const std::exception&) {
        // A broken file counts as missing; the next folder may have a good one.
      }
    }
  }
  return sounds;
}

std::vector<fs::path> GameSounds::DefaultFolders(const fs::path& contentFolder) {
  return {fs::path(build::kBinaryDir) / "content" / "sounds", contentFolder / "sounds"};
}

AudioClipPtr GameSounds::Get(const std::string& name) const {
  const auto found = m_clips.find(name);
  return found == m_clips.end() ? nullptr : found->second;
}

}  // namespace sqg
