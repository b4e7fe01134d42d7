/*
 * Resolves the source to a regular file and copies it into the songs folder, taking file system
 * failures through an error code.
 */
#include "songs/audio/DesktopMp3CopyBridge.hpp"

#include <system_error>

#include "engine/net/FileUrl.hpp"

namespace sqg {

namespace fs = std::filesystem;

std::string DesktopMp3CopyBridge::CopyMp3ToPersistentDataPath(const std::string& source) {
  std::optional<fs::path> from =
      FileUrl::IsFileUrl(source) ? FileUrl::Resolve(source) : std::optional<fs::path>(source);
  std::error_code error;
  if (!from || !fs::is_regular_file(*from, error)) return {};
  const fs::path folder = m_dataPath / "songs";
  fs::create_directories(folder, error);
  const fs::path to = folder / from->filename();
  // The source may already be the copy. Copying a file onto itself is an error, so its path is
  // returned at once.
  if (fs::equivalent(*from, to, error)) return to.string();
  fs::copy_file(*from, to, fs::copy_options::overwrite_existing, error);
  return error ? std::string() : to.string();
}

}  // namespace sqg
