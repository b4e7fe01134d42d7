/*
 * Searches folder trees for MP3 files and works out where the user's music folder is. Walk takes
 * folders from a stack, skips those whose disk identity it has already seen, keeps the matching
 * files and stacks the subfolders. A folder's own files therefore come before those of its
 * subfolders.
 */
#include "songs/native/Mp3FolderWalker.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>

namespace sqg {

namespace fs = std::filesystem;

namespace {

// A folder's identity on disk: two paths that reach it through links share it.
using FolderId = std::pair<dev_t, ino_t>;

// Uses stat, which follows links, so a link and its target give the same id. False for a missing
// path or one that is not a folder.
bool IdentifyFolder(const fs::path& folder, FolderId& id) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  id = {info.st_dev, info.st_ino};
  return true;
}

// The entries of one folder sorted by name, or nothing when it cannot be read.
std::vector<fs::directory_entry> ListFolder(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return {};
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

// "$HOME/Music" style values of user-dirs.dirs.
fs::path ExpandHome(std::string value, const fs::path& home) {
  // Quotes are removed only as a pair. With home "/home/me", "$HOME/Music" in quotes becomes
  // "/home/me/Music"; the rest is made relative first, because joining an absolute path would
  // discard home.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  constexpr std::string_view kHome = "$HOME";
  if (value.rfind(kHome, 0) == 0)
    return home / fs::path(value.substr(kHome.size())).relative_path();
  return value;
}

}  // namespace

std::vector<std::string> Mp3FolderWalker::Walk(const std::vector<fs::path>& roots,
                                               const std::atomic<bool>* cancel) const {
  std::vector<std::string> found;
  std::set<FolderId> visited;
  // Depth first with an explicit stack: no recursion limit on deep trees.
  std::vector<fs::path> pending(roots.rbegin(), roots.rend());
  while (!pending.empty() && found.size() < m_maxFiles) {
    // Checked once per folder, so a cancel takes effect after the current folder has been listed.
    if (cancel != nullptr && cancel->load()) break;
    const fs::path folder = std::move(pending.back());
    pending.pop_back();
    FolderId id{};
    // Marks the folder as visited in the same step; a second path to it fails the insert and is
    // dropped, which ends link loops.
    if (!IdentifyFolder(folder, id) || !visited.insert(id).second) continue;

    std::vector<fs::path> subfolders;
    for (const auto& entry : ListFolder(folder)) {
      std::error_code error;
      if (entry.is_directory(error)) {
        subfolders.push_back(entry.path());
      } else if (entry.is_regular_file(error) && HasMp3Extension(entry.path())) {
        found.push_back(entry.path().string());
        // Leaves only the inner loop; the outer condition then ends the walk.
        if (found.size() >= m_maxFiles) break;
      }
    }
    // Pushed in reverse so that the first subfolder is walked first.
    pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
  }
  return found;
}

// Looks at the last extension only: "Song.MP3" passes, "song.mp3.txt" does not.
bool Mp3FolderWalker::HasMp3Extension(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".mp3";
}

fs::path Mp3FolderWalker::DefaultMusicFolder() {
  if (const char* music = std::getenv("XDG_MUSIC_DIR"); music != nullptr && *music != '\0')
    return music;
  const char* homeText = std::getenv("HOME");
  if (homeText == nullptr || *homeText == '\0') return {};
  const fs::path home = homeText;
  const char* configText = std::getenv("XDG_CONFIG_HOME");
  const fs::path config =
      (configText != nullptr && *configText != '\0') ? fs::path(configText) : home / ".config";
  // If the file cannot be opened, the loop reads no line and the result falls through to the Music
  // folder. The first line starting with the key wins.
  std::ifstream dirs(config / "user-dirs.dirs");
  constexpr std::string_view kKey = "XDG_MUSIC_DIR=";
  for (std::string line; std::getline(dirs, line);) {
    if (line.rfind(kKey, 0) == 0) return ExpandHome(line.substr(kKey.size()), home);
  }
  return home / "Music";
}

}  // namespace sqg
