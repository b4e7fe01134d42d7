#pragma once

#include <string>

#include "engine/core/Event.hpp"

namespace sqg {

class RemoteConfigClient;

// The engine's remote-settings service, fed by the same remote document as
// the remote configuration ("BannerURL", "BannerOrderInList").
class RemoteSettings {
 public:
  explicit RemoteSettings(RemoteConfigClient& client);
  ~RemoteSettings();
  RemoteSettings(const RemoteSettings&) = delete;
  RemoteSettings& operator=(const RemoteSettings&) = delete;

  // (wasUpdatedFromServer, settingsChanged, serverResponse)
  Event<bool, bool, int>& Completed() { return m_completed; }
  // Answers through Completed: at once when the client has fetched
  // already, else when its fetch completes.
  void ForceUpdate();

  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  int GetInt(const std::string& key, int defaultValue) const;

 private:
  void Answer(bool activated);

  RemoteConfigClient& m_client;
  Signal<bool, bool, int> m_completed;
  bool m_waiting = false;
  Subscription m_fetchToken;
};

}  // namespace sqg
