#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/wiring/Consts.hpp"

namespace sqg {

// The deployment and player settings of the bridge. Kept in
// "native-bridge.json" in the persistent data folder; every key is optional:
//   { "storeUrl": "...", "feedbackAddress": "...", "connectivityProbeUrl": "...",
//     "musicFolders": ["/mnt/music"], "maxSearchFiles": 20000 }
struct NativeBridgeSettings {
  static constexpr const char* kFileName = "native-bridge.json";

  std::string storeUrl{Consts::kDefaultStoreURL};
  std::string feedbackAddress = "feedback@sqguitar.example";
  // Empty: the game's content source (its catalogue) is probed.
  std::string connectivityProbeUrl;
  // Searched besides the user's music folder.
  std::vector<std::filesystem::path> musicFolders;
  std::size_t maxSearchFiles = 20000;

  // Defaults when the file is absent; throws std::runtime_error naming the
  // file when it exists but does not read.
  static NativeBridgeSettings Load(const std::filesystem::path& file);
};

}  // namespace sqg
