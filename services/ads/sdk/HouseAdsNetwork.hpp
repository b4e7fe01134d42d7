#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "services/ads/sdk/HouseAdsSettings.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg {
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}
}  // namespace sqg

namespace sqg::ads {

class HouseAdOverlay;
class HouseBannerView;
class HouseFullScreenAd;

// The local ad network: fills requests after a delay with a configured fill
// rate, shows full-screen ads as overlays that promote one of the built-in
// songs, places banners as strips at the top or bottom of the screen and
// reports every impression with an estimated revenue. All answers arrive in
// later frames, on the main thread, as with a real network.
//
// A component: it runs its timers as routines on its object.
class HouseAdsNetwork : public Component, public IAdsSdk {
 public:
  // Our ads speak the player's language: a text key and its English.
  using Localize = std::function<std::string(const std::string& key, const std::string& fallback)>;
  void SetLocalize(Localize localize) { m_localize = std::move(localize); }
  std::string Text(const std::string& key, const std::string& english) const {
    return m_localize ? m_localize(key, english) : english;
  }

  // Pixels of the game's portrait screen (the canvas reference size).
  static constexpr float kScreenWidth = 1080.0f;
  static constexpr float kScreenHeight = 1920.0f;

  explicit HouseAdsNetwork(HouseAdsSettings settings, render::DrawRegistry* drawables = nullptr,
                           ui::EventSystem* events = nullptr);
  ~HouseAdsNetwork() override;

  void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  void SetMetadata(const std::string& key, bool value) override;
  std::optional<bool> Metadata(const std::string& key) const override;
  AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth() const override;
  float ScreenHeightPixels() const override { return kScreenHeight; }
  std::unique_ptr<IBannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                AdPosition position) override;
  void Load(AdFormat format, const std::string& unitId, LoadCallback callback) override;
  void Retire(std::unique_ptr<IFullScreenAd> ad) override;
  // A card with the network's settings and what it has shown, closed by its
  // button; opening it again while it is up does nothing.
  void OpenMediationTestSuite() override;
  bool IsTestSuiteOpen() const { return m_testSuite != nullptr && !m_closeTestSuite; }
  std::string TestSuiteSummary() const;

  HouseAdsSettings& Settings() { return m_settings; }
  const HouseAdsSettings& Settings() const { return m_settings; }

  // What is on screen: the full-screen ad being shown (or null) and the
  // banner views that are shown.
  HouseFullScreenAd* ShowingAd() const { return m_showing; }
  std::vector<const HouseBannerView*> ShownBanners() const;
  // Full-screen ads shown so far, per format (tools and tests).
  int ShownCount(AdFormat format) const { return m_shownCount[static_cast<int>(format)]; }

  // For the network's own ads and banners.
  bool DecideFill(std::string& error);
  std::string PickPromotedSong();
  bool AutoCloses() const;
  std::int64_t ImpressionMicros(double ecpm) const;
  render::DrawRegistry* Drawables() const { return m_drawables; }
  ui::EventSystem* Events() const { return m_events; }
  void BeginShow(HouseFullScreenAd& ad, AdFormat format);
  void EndShow(HouseFullScreenAd& ad);
  void AddBanner(HouseBannerView& view);
  void RemoveBanner(HouseBannerView& view);
  // Held by ads and banners, which may outlive the network at shutdown.
  std::weak_ptr<bool> AliveToken() const { return m_alive; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  Localize m_localize;
  Routine Co_Initialize(std::function<void(const InitializationStatus&)> onComplete);
  Routine Co_Load(AdFormat format, std::string unitId, LoadCallback callback);

  HouseAdsSettings m_settings;
  render::DrawRegistry* m_drawables;
  ui::EventSystem* m_events;
  std::uint32_t m_seed;  // before the generator it seeds
  std::mt19937 m_random;
  std::vector<std::pair<std::string, bool>> m_metadata;
  std::vector<std::unique_ptr<IFullScreenAd>> m_retired;
  std::vector<HouseBannerView*> m_banners;
  HouseFullScreenAd* m_showing = nullptr;
  bool m_timeHeld = false;
  double m_heldTimeScale = 1.0;
  int m_shownCount[4] = {0, 0, 0, 0};
  std::size_t m_nextSong = 0;
  std::unique_ptr<HouseAdOverlay> m_testSuite;
  bool m_closeTestSuite = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace sqg::ads
