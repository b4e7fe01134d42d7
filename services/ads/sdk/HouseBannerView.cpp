/*
 * Runs one banner strip through a single coroutine, Co_Load, which waits out the load delay, asks
 * the network for a fill and then keeps swapping songs until it is stopped. Show and Hide flip
 * visibility around that loop, and both Show and the loop go through ShowOverlay, which builds the
 * strip from the current song when there is none. The entry points that use the network check
 * m_networkAlive first, because m_network is a plain reference. Destroy is final: later LoadAd and
 * Show calls do nothing.
 */
#include "services/ads/sdk/HouseBannerView.hpp"

#include "engine/core/World.hpp"
#include "services/ads/sdk/HouseAdOverlay.hpp"
#include "services/ads/sdk/HouseAdsNetwork.hpp"

namespace sqg::ads {

HouseBannerView::HouseBannerView(HouseAdsNetwork& network, std::string unitId, AdSize size,
                                 AdPosition position)
    : m_network(network),
      m_networkAlive(network.AliveToken()),
      m_unitId(std::move(unitId)),
      m_size(size),
      m_position(position) {
  // Hands the network a reference to this object; Destroy takes it back with RemoveBanner.
  m_network.AddBanner(*this);
}

HouseBannerView::~HouseBannerView() {
  Destroy();
}

void HouseBannerView::LoadAd() {
  if (m_destroyed || m_networkAlive.expired()) return;
  // Stopping the earlier run keeps two refresh loops from changing the song and counting
  // impressions side by side.
  if (m_routine.IsValid()) m_network.StopCoroutine(m_routine);
  m_routine = m_network.StartCoroutine(Co_Load());
}

Routine HouseBannerView::Co_Load() {
  co_await WaitForSecondsRealtime(m_network.Settings().loadDelaySeconds);
  std::string error;
  if (!m_network.DecideFill(error)) {
    // A refused fill ends the routine, so nothing retries until LoadAd is called again.
    m_loadFailed.Raise(AdError{error});
    co_return;
  }
  // Filled: from now on the view keeps an ad and refreshes it. A refresh
  // changes the strip's song; only a view that is shown puts it on screen
  // and counts an impression, a hidden one stays hidden.
  while (true) {
    m_hasAd = true;
    m_song = m_network.PickPromotedSong();
    // The overlay receives its song when built, so the old one must go before ShowOverlay can
    // display the new pick.
    m_overlay.reset();
    if (m_visible) ShowOverlay();
    m_loaded.Raise();
    if (m_visible) Impression();
    co_await WaitForSecondsRealtime(m_network.Settings().bannerRefreshSeconds);
  }
}

void HouseBannerView::Impression() {
  m_paid.Raise(AdValue{m_network.Settings().currency, AdValuePrecision::Estimated,
                       m_network.ImpressionMicros(m_network.Settings().bannerEcpm)});
}

void HouseBannerView::Show() {
  if (m_destroyed || m_networkAlive.expired()) return;
  const bool wasVisible = m_visible;
  m_visible = true;
  if (!m_hasAd) return;  // an empty view takes no room until it is filled
  ShowOverlay();
  // Counts only a change from hidden to visible: on a filled view Show, Show gives one impression
  // and Show, Hide, Show gives two.
  if (!wasVisible) Impression();
}

void HouseBannerView::ShowOverlay() {
  if (!m_overlay) {
    m_overlay = std::make_unique<HouseAdOverlay>(
        m_network.GetWorld(), m_network.GetTransform(), m_networkAlive, m_network.Drawables(),
        m_network.Events(),
        m_position == AdPosition::Top ? HouseAdOverlay::Kind::BannerTop
                                      : HouseAdOverlay::Kind::BannerBottom,
        m_network.Text("AdPlay", "Play"), m_song,
        m_network.Text("AdTagline", HouseAdOverlay::kTagline), static_cast<float>(m_size.Height));
  }
  m_overlay->SetVisible(true);
}

void HouseBannerView::Hide() {
  m_visible = false;
  if (m_overlay) m_overlay->SetVisible(false);
}

void HouseBannerView::Destroy() {
  if (m_destroyed) return;
  // Set first, so the destructor's call after an explicit Destroy returns at once.
  m_destroyed = true;
  m_visible = false;
  m_overlay.reset();
  if (m_networkAlive.expired()) return;
  if (m_routine.IsValid()) m_network.StopCoroutine(m_routine);
  m_network.RemoveBanner(*this);
}

}  // namespace sqg::ads
