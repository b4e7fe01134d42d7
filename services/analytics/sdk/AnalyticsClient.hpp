#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/analytics/sdk/AnalyticsSettings.hpp"

namespace sqg {

class EventLogFile;
class EventUploader;

// The analytics layer: every event becomes one JSON line
//   {"name": ..., "params": {...}, "time": "2026-12-23T01:40:05.123Z",
//    "session": "<id>", "seq": <n>, "channel": "analytics" | "engine"}
// appended to analytics/events.jsonl in the persistent data folder (with
// size-based rotation; `seq` counts the session's events from 1) and, with
// a collector address and the player's consent, queued for upload. Without
// consent nothing leaves the machine, then or later. Logging never throws.
class AnalyticsClient {
 public:
  enum class DependencyStatus { Available, UnavailableOther };
  static constexpr const char* kChannelAnalytics = "analytics";
  static constexpr const char* kChannelEngine = "engine";

  AnalyticsClient(AnalyticsSettings settings, std::filesystem::path dataFolder);
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  // Whether the player agreed to their events being sent; set before the
  // dependency check. No consent by default.
  void SetUploadConsent(bool granted) { m_uploadConsent = granted; }
  bool UploadConsent() const { return m_uploadConsent; }

  // Opens the event folder; Available when events can be written. With a
  // collector and consent it starts the upload, beginning with what earlier
  // starts left unsent; without consent it marks everything written so far
  // and this run's events as never to be sent.
  DependencyStatus CheckAndFixDependencies();
  static const char* StatusName(DependencyStatus status);

  void LogEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object(),
                const char* channel = kChannelAnalytics);

  const std::string& SessionId() const { return m_sessionId; }
  std::filesystem::path EventFolder() const { return m_folder; }
  EventLogFile* LogFile() const { return m_file.get(); }
  EventUploader* Uploader() const { return m_uploader.get(); }
  // Replaces the clock of the "time" field (tests).
  void SetClock(std::function<std::string()> clock) { m_clock = std::move(clock); }

  static std::string UtcNow();

 private:
  AnalyticsSettings m_settings;
  std::filesystem::path m_folder;
  std::string m_sessionId;
  void StartUpload();
  std::vector<std::filesystem::path> EventFilesOldestFirst() const;

  bool m_uploadConsent = false;
  std::int64_t m_seq = 0;
  std::unique_ptr<EventLogFile> m_file;
  std::unique_ptr<EventUploader> m_uploader;
  std::function<std::string()> m_clock;
};

}  // namespace sqg
