/*
 * Keeps two text maps, the activated values and the defaults behind them, and replaces the first
 * with a fetched document. The constructor fills it from the cache file. FetchAndActivate only
 * starts the work; later calls of Update notice its end, parse the answer and pass it to
 * ActivateValues, which also writes the cache. Success or not, a fetch ends in Finish. GetValue
 * reads what is active at that moment, even during a fetch.
 */
#include "services/remote_config/sdk/RemoteConfigClient.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.hpp"
#include "engine/prefs/AtomicFile.hpp"

namespace sqg {

namespace {
bool IsSupportedAddress(const std::string& url) {
  return url.rfind("file://", 0) == 0 || url.rfind("http://", 0) == 0 ||
         url.rfind("https://", 0) == 0;
}
}  // namespace

RemoteConfigClient::RemoteConfigClient(RemoteConfigSettings settings,
                                       std::filesystem::path dataFolder, LogSink log)
    : m_settings(std::move(settings)), m_dataFolder(std::move(dataFolder)), m_log(std::move(log)) {
  // Runs after the members are set, because it reads the settings and the folder and may report
  // through the log.
  LoadCache();
}

RemoteConfigClient::~RemoteConfigClient() = default;

void RemoteConfigClient::Report(const std::string& message) const {
  if (m_log) m_log(message);
}

// Serves both the fetched document and the cache file. It is all or nothing: a single null, array
// or nested object rejects the whole text. {"inter_interval": 5, "less_intrusive_ads": true}
// becomes "5" and "true"; an empty object is accepted and gives an empty map.
std::optional<RemoteConfigClient::Values> RemoteConfigClient::ParseDocument(const std::string& text,
                                                                            std::size_t maxBytes,
                                                                            std::string& error) {
  if (text.size() > maxBytes) {
    error = "document of " + std::to_string(text.size()) + " bytes is larger than " +
            std::to_string(maxBytes);
    return std::nullopt;
  }
  // With exceptions switched off, malformed text comes back as a discarded value.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "document is not a JSON object";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      values[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      values[key] = value.dump();
    } else {
      error = "value of \"" + key + "\" is not a text, number or boolean";
      return std::nullopt;
    }
  }
  return values;
}

void RemoteConfigClient::FetchAndActivate(std::function<void(bool activated)> done) {
  m_done = std::move(done);
  m_fetching = true;
  if (m_settings.url.empty()) {
    Report("Remote config: no address configured, using the stored values");
    // Leaves the negative answer to the next Update, so that done does not run inside this call,
    // just as with a real request.
    m_pendingImmediate = true;
    return;
  }
  if (!IsSupportedAddress(m_settings.url)) {
    Report("Remote config: address not supported: " + m_settings.url);
    m_pendingImmediate = true;
    return;
  }
  m_request = std::make_unique<WebRequest>(
      m_settings.url,
      std::max(m_settings.timeoutSeconds, RemoteConfigSettings::kMinTimeoutSeconds));
  // Stopped as soon as it passes the limit, never held whole in memory.
  m_request->SetMaxBytes(m_settings.maxDocumentBytes);
  m_request->SendWebRequest();
}

void RemoteConfigClient::Update() {
  if (!m_fetching) return;
  if (m_pendingImmediate) {
    m_pendingImmediate = false;
    Finish(false);
    return;
  }
  if (!m_request || !m_request->IsDone()) return;
  const WebResponse& response = m_request->Response();
  bool activated = false;
  // A transfer can succeed and still carry an error page, so the status code is checked as well.
  if (response.result != WebResponse::Result::Success || response.responseCode >= 400) {
    Report("Remote config: fetch failed: " +
           (response.error.empty() ? std::to_string(response.responseCode) : response.error));
  } else {
    const std::string text(reinterpret_cast<const char*>(response.data.data()),
                           response.data.size());
    std::string error;
    if (auto values = ParseDocument(text, m_settings.maxDocumentBytes, error)) {
      ActivateValues(std::move(*values));
      activated = true;
    } else {
      Report("Remote config: document rejected: " + error);
    }
  }
  // Released before Finish, because a callback there may start another fetch and put a new request
  // in this member.
  m_request.reset();
  Finish(activated);
}

void RemoteConfigClient::Finish(bool activated) {
  // The flags are settled and m_done is emptied before the callback runs, so it can call
  // FetchAndActivate again without its new state being overwritten. The callback comes before the
  // event's listeners.
  m_fetchedOnce = true;
  m_fetching = false;
  auto done = std::move(m_done);
  m_done = nullptr;
  if (done) done(activated);
  m_onFetchCompleted.Raise(activated);
}

// Replaces the whole map and does not merge: a key absent from the new document falls back to its
// default.
void RemoteConfigClient::ActivateValues(Values values) {
  m_activated = std::move(values);
  SaveCache();
}

RemoteConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
  if (auto it = m_activated.find(key); it != m_activated.end()) {
    return RemoteConfigValue(it->second, RemoteConfigValue::Source::Remote);
  }
  if (auto it = m_defaults.find(key); it != m_defaults.end()) {
    return RemoteConfigValue(it->second, RemoteConfigValue::Source::Default);
  }
  // A key in neither map gives an empty text, which reads as false or 0.
  return RemoteConfigValue({}, RemoteConfigValue::Source::Static);
}

void RemoteConfigClient::LoadCache() {
  if (m_dataFolder.empty()) return;
  const auto file = m_dataFolder / kCacheFile;
  std::error_code ec;
  // With the error code this overload does not throw; a failed check counts as no file.
  if (!std::filesystem::exists(file, ec)) return;
  try {
    std::string error;
    if (auto values = ParseDocument(AtomicFile::Read(file), m_settings.maxDocumentBytes, error)) {
      m_activated = std::move(*values);
    } else {
      Report("Remote config: stored values ignored: " + error);
    }
  } catch (const std::exception& error) {
    Report(std::string("Remote config: stored values not readable: ") + error.what());
  }
}

void RemoteConfigClient::SaveCache() const {
  if (m_dataFolder.empty()) return;
  try {
    std::filesystem::create_directories(m_dataFolder);
    AtomicFile::Write(m_dataFolder / kCacheFile, nlohmann::json(m_activated).dump(2));
  } catch (const std::exception& error) {
    // The values stay active in memory for this run even when they cannot be stored.
    Report(std::string("Remote config: values not stored: ") + error.what());
  }
}

}  // namespace sqg
