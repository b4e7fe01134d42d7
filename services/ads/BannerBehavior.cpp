/*
 * Builds a labelled button whose click reports an analytics event and then opens the stored
 * address if it is a web one. SetData supplies that address; while it is empty, a click only sends
 * the event.
 */
#include "services/ads/BannerBehavior.hpp"

#include "engine/ui/Text.hpp"
#include "services/analytics/AnalyticsEvents.hpp"

namespace sqg {

BannerBehavior::BannerBehavior(std::function<void(const std::string&)> sendEvent,
                               std::function<void(const std::string&)> openUrl)
    : ui::Button("Banner"), m_sendEvent(std::move(sendEvent)), m_openUrl(std::move(openUrl)) {
  rect.sizeDelta = {1000.0f, 220.0f};
  color = render::Color{200, 60, 90, 255};
  auto& label = AddChild<ui::Text>("BannerLabel", "<b>More music</b>  Discover new songs");
  label.rect = ui::RectTransform::Stretch(12.0f);
  label.fontSize = 52.0f;
  m_subscriptions.push_back(OnClick().Subscribe([this] { OpenUrl(); }));
}

void BannerBehavior::SetData(const std::string& url) {
  URL = url;
  scale = 1.0f;
  if (m_sendEvent) m_sendEvent(AnalyticsEvents::BannerCreated);
}

void BannerBehavior::OpenUrl() {
  if (m_sendEvent) m_sendEvent(AnalyticsEvents::ClickOnBanner);
  if (m_openUrl && IsWebAddress(URL)) m_openUrl(URL);
}

bool BannerBehavior::IsWebAddress(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace sqg
