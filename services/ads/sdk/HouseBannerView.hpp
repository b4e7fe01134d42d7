/*
 * Declares the banner view that callers drive through IBannerView while HouseAdsNetwork supplies
 * its fills, songs and coroutines. Load results and impressions leave through three signals. Being
 * visible and having an ad are separate states, and the strip is on screen only when both hold.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg::ads {

class HouseAdOverlay;
class HouseAdsNetwork;

// A banner strip of the local network. Once filled it refreshes on its own
// every bannerRefreshSeconds (a new load result and a new impression).
class HouseBannerView : public IBannerView {
 public:
  HouseBannerView(HouseAdsNetwork& network, std::string unitId, AdSize size, AdPosition position);
  // Defined in the .cpp, where HouseAdOverlay is complete, as unique_ptr needs that to delete it.
  ~HouseBannerView() override;

  void LoadAd() override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  // The height given at construction, also while the view is hidden or empty.
  float GetHeightInPixels() const override { return static_cast<float>(m_size.Height); }
  Event<>& OnBannerAdLoaded() override { return m_loaded; }
  Event<const AdError&>& OnBannerAdLoadFailed() override { return m_loadFailed; }
  Event<const AdValue&>& OnAdPaid() override { return m_paid; }

  bool IsVisible() const { return m_visible; }
  bool HasAd() const { return m_hasAd; }
  AdPosition Position() const { return m_position; }
  const std::string& UnitId() const { return m_unitId; }

 private:
  Routine Co_Load();
  void ShowOverlay();
  void Impression();

  HouseAdsNetwork& m_network;
  std::weak_ptr<bool> m_networkAlive;
  std::string m_unitId;
  AdSize m_size;
  AdPosition m_position;
  std::unique_ptr<HouseAdOverlay> m_overlay;
  std::string m_song;
  RoutineHandle m_routine;
  // The wish to be shown; it can be true before an ad has arrived.
  bool m_visible = false;
  bool m_hasAd = false;
  bool m_destroyed = false;
  Signal<> m_loaded;
  Signal<const AdError&> m_loadFailed;
  Signal<const AdValue&> m_paid;
};

}  // namespace sqg::ads
