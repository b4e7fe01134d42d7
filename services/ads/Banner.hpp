#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "services/ads/AdBannerConfig.hpp"
#include "services/ads/AdsLog.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {

class ISaveData;

// One banner unit: its view is made with the banner, loaded once on
// request, and then shown and hidden as the screens change. The network
// refreshes a loaded view on its own; the game never reloads it.
class Banner {
 public:
  Banner(ads::IAdsSdk& sdk, const IAdBannerConfig& adConfig, ISaveData* saveData, AdsLog log = {});
  ~Banner();
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  // Nothing happens (callback included) once a load has succeeded.
  void Load(std::function<void(bool)> callback);
  // Refused with false while the first load runs; a failed banner is shown
  // too (its view stays empty until the network fills it).
  void Show(std::function<void(bool)> onContinueWithFlow);
  void Hide();
  void DestroyBanner();

  bool IsShowed() const { return m_isShowed; }
  bool IsTopBanner() const { return m_bannerConfig.Position() == AdBannerPosition::Top; }
  bool IsLoaded() const { return m_isLoaded; }
  bool IsLoading() const { return m_isLoading; }
  float BannerHeightScreenPercentage() const;
  const IAdBannerConfig& Config() const { return m_bannerConfig; }

 private:
  void CreateBanner();

  ads::IAdsSdk& m_sdk;
  AdBannerConfig m_bannerConfig;
  ISaveData* m_saveData;
  AdsLog m_log;
  std::unique_ptr<ads::IBannerView> m_bannerView;
  Signal<bool> onLoadedCallback;
  Subscription m_loadToken;
  bool m_isLoaded = false;
  bool m_isLoading = false;
  bool m_isShowed = false;
  std::vector<Subscription> m_subscriptions;  // to the view
};

}  // namespace sqg
