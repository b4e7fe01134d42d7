/*
 * Reads the analytics settings over their built-in defaults and rejects counts too small to work
 * with.
 */
#include "services/analytics/sdk/AnalyticsSettings.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/prefs/SettingsFile.hpp"

namespace sqg {

AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& file) {
  AnalyticsSettings s;
  SettingsFile::Read(file, "Analytics", [&s](const nlohmann::json& json) {
    // Each key falls back to the value already in `s`, so a file that names only some keys leaves
    // the others at their defaults.
    s.collectorUrl = json.value("collectorUrl", s.collectorUrl);
    s.maxFileBytes = json.value("maxFileBytes", s.maxFileBytes);
    s.maxFiles = json.value("maxFiles", s.maxFiles);
    s.batchSize = json.value("batchSize", s.batchSize);
    s.flushIntervalSeconds = json.value("flushIntervalSeconds", s.flushIntervalSeconds);
    s.timeoutSeconds = json.value("timeoutSeconds", s.timeoutSeconds);
    s.maxBackoffSeconds = json.value("maxBackoffSeconds", s.maxBackoffSeconds);
    s.maxQueuedEvents = json.value("maxQueuedEvents", s.maxQueuedEvents);
    s.quitFlushSeconds = json.value("quitFlushSeconds", s.quitFlushSeconds);
  });
  // EventUploader::SendBatch takes the element at count - 1, so a batch must hold at least one
  // event; maxFiles counts the current file itself.
  if (s.maxFiles < 1 || s.batchSize < 1)
    throw std::runtime_error("Analytics settings not valid: maxFiles, batchSize");
  return s;
}

}  // namespace sqg
