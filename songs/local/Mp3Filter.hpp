#pragma once

#include <string>
#include <vector>

namespace sqg {

class Log;

// Which paths of a device search may become songs: not empty, not under a
// messaging app's folder ("whatsapp" in any letter case), not the bridge's own
// temporary copy ("temp.mp3"), each once, in the order given.
class Mp3Filter {
 public:
  // Logs "Song: " + path for each kept path when a log is given.
  static std::vector<std::string> Filter(const std::vector<std::string>& files, Log* log = nullptr);
};

}  // namespace sqg
