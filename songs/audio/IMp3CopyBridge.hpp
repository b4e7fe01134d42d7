#pragma once

#include <string>

namespace sqg {

// The device call the file-system loader needs: copy a song (file address or
// content URI) into the persistent data folder and return the copy's path.
// Blocks until done; has no failure value (a bad path fails the load later).
class IMp3CopyBridge {
 public:
  virtual ~IMp3CopyBridge() = default;
  virtual std::string CopyMp3ToPersistentDataPath(const std::string& source) = 0;
};

}  // namespace sqg
