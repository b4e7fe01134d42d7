#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace sqg {

// Finds the player's MP3 files below a set of folders: every depth, symbolic
// links followed but each real folder visited once (so link loops end),
// unreadable folders skipped, and at most `maxFiles` files kept. Paths come
// back in a stable order (folder entries sorted by name) so that two searches
// of the same tree answer alike.
class Mp3FolderWalker {
 public:
  static constexpr std::size_t kDefaultMaxFiles = 20000;

  explicit Mp3FolderWalker(std::size_t maxFiles = kDefaultMaxFiles) : m_maxFiles(maxFiles) {}

  // `cancel` is polled between entries; a cancelled walk returns what it found.
  std::vector<std::string> Walk(const std::vector<std::filesystem::path>& roots,
                                const std::atomic<bool>* cancel = nullptr) const;

  // Whether the name ends in ".mp3" in any letter case.
  static bool HasMp3Extension(const std::filesystem::path& path);
  // The user's music folder: $XDG_MUSIC_DIR, else the XDG_MUSIC_DIR line of
  // ~/.config/user-dirs.dirs, else ~/Music. Empty when there is no home.
  static std::filesystem::path DefaultMusicFolder();

 private:
  std::size_t m_maxFiles;
};

}  // namespace sqg
