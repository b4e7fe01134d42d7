#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "services/remote_config/sdk/RemoteConfigSettings.hpp"
#include "services/remote_config/sdk/RemoteConfigValue.hpp"

namespace sqg {

class WebRequest;

// The remote-configuration client: in-app defaults, the values of the
// last activated document (kept on disk for the next start) and a fetch of
// a new document from a file:// or http(s):// address. A document is one
// JSON object whose values are texts, numbers or booleans; a malformed or
// oversized one is rejected and the previous values stay.
//
// Fetching runs on a worker; Update, called once per frame on the main
// thread, delivers the answer.
class RemoteConfigClient {
 public:
  using LogSink = std::function<void(const std::string&)>;
  using Values = std::map<std::string, std::string>;
  static constexpr const char* kCacheFile = "remote_config.json";

  // dataFolder holds the activated values; empty keeps them in memory only.
  RemoteConfigClient(RemoteConfigSettings settings, std::filesystem::path dataFolder,
                     LogSink log = {});
  ~RemoteConfigClient();
  RemoteConfigClient(const RemoteConfigClient&) = delete;
  RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

  void SetDefaults(Values defaults) { m_defaults = std::move(defaults); }
  // Starts a fetch; done(activated) comes from a later Update. A fetch that
  // fails or is rejected answers false and keeps the previous values.
  void FetchAndActivate(std::function<void(bool activated)> done);
  void Update();
  bool IsFetching() const { return m_fetching; }

  RemoteConfigValue GetValue(const std::string& key) const;
  const Values& ActivatedValues() const { return m_activated; }
  // Raised on the main thread after every fetch, whatever its outcome.
  Event<bool>& OnFetchCompleted() { return m_onFetchCompleted; }
  bool HasFetched() const { return m_fetchedOnce; }

  // Parses a document; nothing, with the reason in error, when it is not
  // acceptable.
  static std::optional<Values> ParseDocument(const std::string& text, std::size_t maxBytes,
                                             std::string& error);
  // Replaces the activated values at once (tools and tests).
  void ActivateValues(Values values);

 private:
  void LoadCache();
  void SaveCache() const;
  void Finish(bool activated);
  void Report(const std::string& message) const;

  RemoteConfigSettings m_settings;
  std::filesystem::path m_dataFolder;
  LogSink m_log;
  Values m_defaults;
  Values m_activated;
  std::unique_ptr<WebRequest> m_request;
  std::function<void(bool)> m_done;
  bool m_pendingImmediate = false;
  bool m_fetching = false;
  bool m_fetchedOnce = false;
  Signal<bool> m_onFetchCompleted;
};

}  // namespace sqg
