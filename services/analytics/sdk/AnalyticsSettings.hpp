#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace sqg {

// Settings of the analytics layer (config/analytics.json of the content
// folder). Events always go to the log files; with a collector address
// they are also uploaded in batches.
struct AnalyticsSettings {
  std::string collectorUrl;  // http(s):// or file://; empty: no upload
  std::size_t maxFileBytes = 1024 * 1024;
  int maxFiles = 5;  // the current file and its rotated predecessors
  std::size_t batchSize = 50;
  double flushIntervalSeconds = 30.0;
  // Time-out of one upload; 0 or less is taken as the shortest allowed
  // (a time-out that waits for ever would hold the uploader on a collector
  // that never answers).
  static constexpr double kMinTimeoutSeconds = 1.0;
  double timeoutSeconds = 10.0;
  double maxBackoffSeconds = 300.0;
  std::size_t maxQueuedEvents = 10000;  // the oldest are dropped beyond this
  // How long quitting may wait for the queued events to be sent.
  double quitFlushSeconds = 2.0;

  // A missing file keeps the defaults; a broken one throws
  // std::runtime_error "Analytics settings not valid: " + reason.
  static AnalyticsSettings Load(const std::filesystem::path& file);
};

}  // namespace sqg
