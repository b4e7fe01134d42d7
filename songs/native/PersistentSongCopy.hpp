#pragma once

#include <filesystem>
#include <string>

namespace sqg {

// Copies the player's song files into the persistent data folder. The copy's
// name comes from a hash of the source path (two "song.mp3" in different
// folders get different copies), and a copy that already holds the same bytes
// is kept instead of being written again. Copies are written to a temporary
// name and renamed, so a crash never leaves a half copy under the final name.
class PersistentSongCopy {
 public:
  explicit PersistentSongCopy(std::filesystem::path persistentDataPath);

  // The source as a plain path, a "file://" address (raw or percent-encoded)
  // → the copy's plain path; empty when the source is missing, not a regular
  // file or cannot be copied.
  std::string Copy(const std::string& source, std::string* error = nullptr) const;
  // Where a source would be copied (the folder "local_songs" of the data folder).
  std::filesystem::path CopyPathFor(const std::filesystem::path& source) const;

  static std::string HashOfPath(const std::filesystem::path& source);
  static bool SameContents(const std::filesystem::path& a, const std::filesystem::path& b);

 private:
  std::filesystem::path m_folder;
};

}  // namespace sqg
