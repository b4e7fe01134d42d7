/*
 * Settles the data folder once, in the constructor, so later changes to the environment have no
 * effect, while ContentPath looks at the disk again on each call unless an override is set.
 */
#include "engine/platform/Paths.hpp"

#include <cstdlib>

#include "sqg/BuildInfo.hpp"

namespace sqg {

namespace fs = std::filesystem;

Paths::Paths(fs::path dataDirOverride, fs::path contentOverride)
    : m_dataDir(dataDirOverride.empty() ? DefaultPersistentDataPath() : std::move(dataDirOverride)),
      m_contentDir(std::move(contentOverride)) {}

fs::path Paths::DefaultPersistentDataPath() {
  // An empty variable counts as unset; joined as it is, it would give the relative path
  // "sqguitar".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return fs::path(xdg) / "sqguitar";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "sqguitar";
  }
  return fs::current_path() / "sqguitar-data";
}

const fs::path& Paths::PersistentDataPath() const {
  fs::create_directories(m_dataDir);
  return m_dataDir;
}

fs::path Paths::ContentPath() const {
  if (!m_contentDir.empty()) return m_contentDir;
  const fs::path source = fs::path(build::kSourceDir) / "content";
  if (fs::is_directory(source)) return source;
  std::error_code ec;
  // With the error code, an unreadable link leads to the relative "content" folder instead of an
  // exception.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("content") : exe.parent_path() / "content";
}

}  // namespace sqg
