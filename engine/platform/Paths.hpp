#pragma once

#include <filesystem>

namespace sqg {

// Where the game keeps its files. The persistent data folder holds the save
// file and downloaded content: $XDG_DATA_HOME/sqguitar, else
// ~/.local/share/sqguitar, unless overridden (--data-dir); it is created on
// first use. The content folder is the source tree's content/ in development,
// else content/ next to the binary.
class Paths {
 public:
  explicit Paths(std::filesystem::path dataDirOverride = {},
                 std::filesystem::path contentOverride = {});

  static std::filesystem::path DefaultPersistentDataPath();
  // Creates the folder if needed; throws std::filesystem::filesystem_error.
  const std::filesystem::path& PersistentDataPath() const;
  std::filesystem::path ContentPath() const;

 private:
  std::filesystem::path m_dataDir;
  std::filesystem::path m_contentDir;
};

}  // namespace sqg
