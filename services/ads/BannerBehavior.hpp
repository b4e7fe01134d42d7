#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.hpp"

namespace sqg {

// The song-list promotion entry: a button that opens its web address.
class BannerBehavior : public ui::Button {
 public:
  // sendEvent: the engine analytics channel; openUrl: the system browser.
  BannerBehavior(std::function<void(const std::string&)> sendEvent,
                 std::function<void(const std::string&)> openUrl);

  void SetData(const std::string& url);
  void OpenUrl();
  // Only web pages are opened: the address comes from the remote document.
  static bool IsWebAddress(const std::string& url);

  std::string URL;

 private:
  std::function<void(const std::string&)> m_sendEvent;
  std::function<void(const std::string&)> m_openUrl;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace sqg
