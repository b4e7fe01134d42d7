/*
 * Offers the client's activated values through a second interface with caller-supplied defaults.
 * It fetches nothing itself: ForceUpdate either answers at once or sets m_waiting, and the
 * client's completion event then triggers the answer. The client is held by reference and must
 * outlive this object.
 */
#include "services/remote_config/sdk/RemoteSettings.hpp"

#include <limits>

#include "services/remote_config/sdk/RemoteConfigClient.hpp"

namespace sqg {

RemoteSettings::RemoteSettings(RemoteConfigClient& client) : m_client(client) {
  m_fetchToken = m_client.OnFetchCompleted().Subscribe([this](bool activated) {
    if (m_waiting) Answer(activated);
  });
}

RemoteSettings::~RemoteSettings() = default;

void RemoteSettings::ForceUpdate() {
  if (m_client.HasFetched()) {
    // Listeners must subscribe to Completed before calling ForceUpdate, since the answer can be
    // raised inside the call.
    Answer(false);
    return;
  }
  m_waiting = true;
}

void RemoteSettings::Answer(bool activated) {
  m_waiting = false;
  m_completed.Raise(activated, activated, activated ? 200 : 0);
}

std::string RemoteSettings::GetString(const std::string& key,
                                      const std::string& defaultValue) const {
  const auto& values = m_client.ActivatedValues();
  auto it = values.find(key);
  return it != values.end() ? it->second : defaultValue;
}

int RemoteSettings::GetInt(const std::string& key, int defaultValue) const {
  const auto& values = m_client.ActivatedValues();
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // Text that is not a number gives 0, not the default; the default covers a missing key or a
  // value outside int, such as 3000000000.
  const std::int64_t value =
      RemoteConfigValue(it->second, RemoteConfigValue::Source::Remote).LongValue();
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
    return defaultValue;
  return static_cast<int>(value);
}

}  // namespace sqg
