/*
 * Answers ad requests locally, with routines for the delays and a seeded generator for the fill
 * draws. Load waits, asks DecideFill, and hands the callback either an error or a new full-screen
 * ad carrying the next promoted song. A shown ad brackets its time on screen with BeginShow and
 * EndShow, which hold the game's time scale at zero and then give it back. Objects that may still
 * be running their own events are not freed on the spot: retired ads and the closed test suite
 * wait for Update. Banners are kept as plain pointers, so each one added must be removed before it
 * dies.
 */
#include "services/ads/sdk/HouseAdsNetwork.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/IPlatform.hpp"
#include "engine/core/World.hpp"
#include "services/ads/sdk/HouseAdOverlay.hpp"
#include "services/ads/sdk/HouseBannerView.hpp"
#include "services/ads/sdk/HouseFullScreenAd.hpp"

namespace sqg::ads {

namespace {
constexpr const char* kAdapterName = "house";
constexpr float kBannerDensity = 3.0f;  // pixels per density-independent unit at 1080 wide
}  // namespace

HouseAdsNetwork::HouseAdsNetwork(HouseAdsSettings settings, render::DrawRegistry* drawables,
                                 ui::EventSystem* events)
    : m_settings(std::move(settings)),
      m_drawables(drawables),
      m_events(events),
      m_seed(m_settings.StartSeed()),
      m_random(m_seed) {}

HouseAdsNetwork::~HouseAdsNetwork() {
  // The order matters: the overlay removes its object only while the token is alive, so it has to
  // go before the token is dropped.
  m_testSuite.reset();
  m_alive.reset();
}

void HouseAdsNetwork::OnDestroy() {
  // From here on, holders of the token see it as expired and leave the world alone, even if this
  // C++ object lives a little longer.
  m_alive.reset();
}

void HouseAdsNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  StartCoroutine(Co_Initialize(std::move(onComplete)));
}

Routine HouseAdsNetwork::Co_Initialize(
    std::function<void(const InitializationStatus&)> onComplete) {
  co_await NextFrame();
  InitializationStatus status;
  // A network that is switched off still completes its start; it only reports its adapter as not
  // ready.
  status.AdapterStatusMap[kAdapterName] =
      AdapterStatus{m_settings.mode != HouseAdsSettings::Mode::Off,
                    m_settings.mode == HouseAdsSettings::Mode::Off ? "switched off" : "ready"};
  if (onComplete) onComplete(status);
}

void HouseAdsNetwork::SetMetadata(const std::string& key, bool value) {
  // A known key is overwritten in place, so each key has one entry and Metadata can stop at the
  // first match.
  for (auto& entry : m_metadata) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  m_metadata.emplace_back(key, value);
}

std::optional<bool> HouseAdsNetwork::Metadata(const std::string& key) const {
  for (const auto& entry : m_metadata) {
    if (entry.first == key) return entry.second;
  }
  return std::nullopt;
}

AdSize HouseAdsNetwork::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth() const {
  // Adaptive banners are about 15% of the width tall, between 50 and 90
  // density-independent units.
  const float widthUnits = kScreenWidth / kBannerDensity;
  // With a width of 1080 pixels this is 360 units; 15% of that is 54, which is inside the limits,
  // so the banner is 54 * 3 = 162 pixels tall.
  const float heightUnits = std::clamp(std::round(widthUnits * 0.15f), 50.0f, 90.0f);
  return AdSize{static_cast<int>(kScreenWidth), static_cast<int>(heightUnits * kBannerDensity)};
}

std::unique_ptr<IBannerView> HouseAdsNetwork::CreateBannerView(const std::string& unitId,
                                                               AdSize size, AdPosition position) {
  return std::make_unique<HouseBannerView>(*this, unitId, size, position);
}

void HouseAdsNetwork::Load(AdFormat format, const std::string& unitId, LoadCallback callback) {
  StartCoroutine(Co_Load(format, unitId, std::move(callback)));
}

// The unit id is taken by value because the routine outlives the call to Load; a reference could
// dangle after the wait.
Routine HouseAdsNetwork::Co_Load(AdFormat format, std::string unitId, LoadCallback callback) {
  co_await WaitForSecondsRealtime(m_settings.loadDelaySeconds);
  std::string error;
  if (!DecideFill(error)) {
    callback(nullptr, AdError{error});
    co_return;
  }
  callback(std::make_unique<HouseFullScreenAd>(*this, format, unitId, PickPromotedSong()),
           std::nullopt);
}

// Off and NeverFill are decided first, then the forced load failure, which beats even AlwaysFill.
// The random draw comes last and only in Normal mode, so the other paths use up no numbers from
// the seeded sequence.
bool HouseAdsNetwork::DecideFill(std::string& error) {
  switch (m_settings.mode) {
    case HouseAdsSettings::Mode::Off:
      error = "Ads are switched off";
      return false;
    case HouseAdsSettings::Mode::NeverFill:
      error = "No fill";
      return false;
    case HouseAdsSettings::Mode::AlwaysFill:
    case HouseAdsSettings::Mode::Normal:
      break;
  }
  if (m_settings.failure == HouseAdsSettings::Failure::Load) {
    error = "Network error";
    return false;
  }
  if (m_settings.mode == HouseAdsSettings::Mode::Normal) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // Draws lie in [0, 1), so a rate of 1 always fills and a rate of 0 never does; at 0.9, a draw
    // of 0.93 is refused.
    if (chance(m_random) >= m_settings.fillRate) {
      error = "No fill";
      return false;
    }
  }
  return true;
}

std::string HouseAdsNetwork::PickPromotedSong() {
  if (m_settings.promotedSongs.empty()) return "sqguitar";
  // The counter only grows and is wrapped here, so three songs come in the order 0, 1, 2, 0, and a
  // list whose length changes between loads is still indexed within range.
  const std::string& song = m_settings.promotedSongs[m_nextSong % m_settings.promotedSongs.size()];
  ++m_nextSong;
  return song;
}

bool HouseAdsNetwork::AutoCloses() const {
  switch (m_settings.autoClose) {
    case HouseAdsSettings::AutoClose::Always:
      return true;
    case HouseAdsSettings::AutoClose::Never:
      return false;
    case HouseAdsSettings::AutoClose::Headless:
      break;
  }
  return GetWorld().Platform().Name() == "headless";
}

std::int64_t HouseAdsNetwork::ImpressionMicros(double ecpm) const {
  // Revenue per thousand impressions, in micro-units, for one impression.
  return static_cast<std::int64_t>(std::llround(ecpm * 1000.0));
}

// A full-screen ad on a phone puts the game in the background: its frames,
// and so every countdown on game time, stop until the ad is closed. Our ads
// are drawn inside the game, so the game's time is held still instead (the
// ad's own countdown runs on real time). Without this, an offer that counts
// down while its video plays would run out before the reward arrives.
void HouseAdsNetwork::BeginShow(HouseFullScreenAd& ad, AdFormat format) {
  m_showing = &ad;
  // The counters are indexed by the enum's value, so a new AdFormat also needs a larger
  // m_shownCount.
  ++m_shownCount[static_cast<int>(format)];
  Time& time = GetWorld().GetTime();
  // The scale is saved only on the first hold; a second ad begun before the first ended would
  // otherwise save the zero set below, and the game would stay frozen.
  if (!m_timeHeld) {
    m_heldTimeScale = time.TimeScale();
    m_timeHeld = true;
  }
  time.SetTimeScale(0.0);
}

void HouseAdsNetwork::EndShow(HouseFullScreenAd& ad) {
  // An ad that is not the current one, or that has already ended, must not release the time held
  // for another.
  if (m_showing != &ad) return;
  m_showing = nullptr;
  if (!m_timeHeld) return;
  m_timeHeld = false;
  // Whatever the game set while the ad was up (a reward that resumed play) wins.
  Time& time = GetWorld().GetTime();
  if (time.TimeScale() == 0.0) time.SetTimeScale(m_heldTimeScale);
}

void HouseAdsNetwork::AddBanner(HouseBannerView& view) {
  m_banners.push_back(&view);
}

void HouseAdsNetwork::RemoveBanner(HouseBannerView& view) {
  std::erase(m_banners, &view);
}

std::vector<const HouseBannerView*> HouseAdsNetwork::ShownBanners() const {
  std::vector<const HouseBannerView*> shown;
  for (const HouseBannerView* view : m_banners) {
    if (view->IsVisible() && view->HasAd()) shown.push_back(view);
  }
  return shown;
}

void HouseAdsNetwork::Retire(std::unique_ptr<IFullScreenAd> ad) {
  // Kept until the next Update, so an ad can be retired from inside its own event and still exist
  // when that event returns.
  if (ad) m_retired.push_back(std::move(ad));
}

void HouseAdsNetwork::Update() {
  m_retired.clear();
  // Closed from its own button: freed here, after the click has returned.
  if (m_closeTestSuite) {
    m_closeTestSuite = false;
    m_testSuite.reset();
  }
}

std::string HouseAdsNetwork::TestSuiteSummary() const {
  // In the order of HouseAdsSettings::Mode, whose value is the index.
  static constexpr const char* kModes[] = {"normal", "always", "never", "off"};
  const auto consent = Metadata("gdpr.consent");
  return fmt::format(
      "mode {}, fill {:.0f}%\nseed {}\nconsent {}\nshown: {} interstitial, {} rewarded, {} "
      "app-open\n"
      "{} banners on screen",
      kModes[static_cast<int>(m_settings.mode)], m_settings.fillRate * 100.0, m_seed,
      consent ? (*consent ? "yes" : "no") : "not set", ShownCount(AdFormat::Interstitial),
      ShownCount(AdFormat::Rewarded) + ShownCount(AdFormat::RewardedInterstitial),
      ShownCount(AdFormat::AppOpen), ShownBanners().size());
}

void HouseAdsNetwork::OpenMediationTestSuite() {
  // A suite whose close is still waiting for Update counts as closed and is replaced. Clearing the
  // flag then keeps Update from freeing the new one.
  if (m_testSuite && !m_closeTestSuite) return;
  m_closeTestSuite = false;
  m_testSuite = std::make_unique<HouseAdOverlay>(
      GetWorld(), GetTransform(), m_alive, m_drawables, m_events, HouseAdOverlay::Kind::FullScreen,
      "Ad network test suite", "house", TestSuiteSummary());
  m_testSuite->ShowCloseButton([this] { m_closeTestSuite = true; });
}

}  // namespace sqg::ads
