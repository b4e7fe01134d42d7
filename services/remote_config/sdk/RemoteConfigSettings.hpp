#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace sqg {

// Where the remote document comes from (config/remote_config.json of the
// content folder). An empty address means no fetch: the last activated
// values or the in-app defaults apply.
struct RemoteConfigSettings {
  std::string url;
  // Time-out of the fetch; 0 or less is taken as the shortest allowed, so
  // that a server that never answers cannot hold the start-up for ever.
  static constexpr double kMinTimeoutSeconds = 1.0;
  double timeoutSeconds = 5.0;
  std::size_t maxDocumentBytes = 64 * 1024;

  // A missing file keeps the defaults; a broken one throws
  // std::runtime_error "Remote config settings not valid: " + reason.
  static RemoteConfigSettings Load(const std::filesystem::path& file);
};

}  // namespace sqg
