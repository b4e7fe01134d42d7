#pragma once

#include <filesystem>
#include <string>

#include "songs/audio/IMp3CopyBridge.hpp"

namespace sqg {

// The desktop form of the copy: the file named by a "file://" address or a
// plain path is copied to <data folder>/songs/<file name>. Returns an empty
// path when the source cannot be read or copied.
class DesktopMp3CopyBridge final : public IMp3CopyBridge {
 public:
  explicit DesktopMp3CopyBridge(std::filesystem::path persistentDataPath)
      : m_dataPath(std::move(persistentDataPath)) {}
  std::string CopyMp3ToPersistentDataPath(const std::string& source) override;

 private:
  std::filesystem::path m_dataPath;
};

}  // namespace sqg
