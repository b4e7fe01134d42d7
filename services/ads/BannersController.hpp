#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/wiring/Consts.hpp"
#include "services/ads/AdsContext.hpp"
#include "services/ads/AdsIds.hpp"
#include "services/ads/Banner.hpp"

namespace sqg {

// The bottom banner on menu screens and, in the less intrusive mode, the
// top banner during play. Banners follow the screens: shown when a screen
// that wants one has loaded, hidden when the screen that had one unloads
// and the next does not want it.
class BannersController {
 public:
  explicit BannersController(AdsContext context);

  // The remote boolean less_intrusive_ads, read each time.
  bool BannerTopDuringGameplay() const;

  // Shows at most one banner for the move from -> to and returns it.
  Banner* ShowBanners(const std::string& from, const std::string& to);
  Banner* HideBanners(const std::string& from, const std::string& to);

  Banner* BannerTop() const { return m_bannerTop.get(); }
  Banner* BannerBottom() const { return m_bannerBottom.get(); }

  static bool WantsBottomBanner(const std::string& scene);
  static constexpr const char* kGameScene = Consts::Scenes::GameScene;

 private:
  std::unique_ptr<Banner> MakeBanner(AdsIds::Names name);
  void OnSceneLoaded(const std::string& scene);
  void OnSceneUnloaded(const std::string& scene);

  AdsContext m_context;
  std::unique_ptr<Banner> m_bannerTop;
  std::unique_ptr<Banner> m_bannerBottom;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace sqg
