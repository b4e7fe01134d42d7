/*
 * Takes one full-screen ad from Ready through Showing to Finished, with Destroy able to end it at
 * any point. Show puts up the overlay and starts Co_Run, which reports the impression, counts
 * down, grants the reward of rewarded kinds and then unlocks Close; the Show failure setting leads
 * to Co_FailShow instead. BeginShow and EndShow tell the network when an ad takes and leaves the
 * screen. No path leads back to Ready, so an ad can be shown once.
 */
#include "services/ads/sdk/HouseFullScreenAd.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "services/ads/sdk/HouseAdOverlay.hpp"
#include "services/ads/sdk/HouseAdsNetwork.hpp"

namespace sqg::ads {

namespace {
// Longest wait, in seconds, between two updates of the countdown.
constexpr double kTick = 0.1;

std::string Headline(const HouseAdsNetwork& network, AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return network.Text("AdRewardedHeadline", "Watch to earn your reward");
    case AdFormat::RewardedInterstitial:
      return network.Text("AdGiftHeadline", "A gift before your song");
    case AdFormat::AppOpen:
      return network.Text("AdWelcomeHeadline", "Welcome back! Featured song");
    case AdFormat::Interstitial:
      break;
  }
  return network.Text("AdFeaturedHeadline", "Featured song");
}
}  // namespace

HouseFullScreenAd::HouseFullScreenAd(HouseAdsNetwork& network, AdFormat format, std::string unitId,
                                     std::string song)
    : m_network(network),
      m_networkAlive(network.AliveToken()),
      m_format(format),
      m_unitId(std::move(unitId)),
      m_song(std::move(song)) {}

HouseFullScreenAd::~HouseFullScreenAd() {
  Destroy();
}

bool HouseFullScreenAd::CanShowAd() const {
  // The token is tested before m_network is used below; an ad is also refused while the network is
  // showing another.
  if (m_state != State::Ready || m_networkAlive.expired()) return false;
  return m_network.ShowingAd() == nullptr;
}

double HouseFullScreenAd::Ecpm() const {
  const HouseAdsSettings& s = m_network.Settings();
  switch (m_format) {
    case AdFormat::Rewarded:
    case AdFormat::RewardedInterstitial:
      return s.rewardedEcpm;
    case AdFormat::AppOpen:
      return s.appOpenEcpm;
    case AdFormat::Interstitial:
      break;
  }
  return s.interstitialEcpm;
}

void HouseFullScreenAd::Show(std::function<void()> onReward) {
  if (!CanShowAd()) return;
  m_onReward = std::move(onReward);
  // Leaving Ready at once makes a second Show fail CanShowAd.
  m_state = State::Showing;
  if (m_network.Settings().failure == HouseAdsSettings::Failure::Show) {
    m_routine = m_network.StartCoroutine(Co_FailShow());
    return;
  }
  m_network.BeginShow(*this, m_format);
  m_overlay = std::make_unique<HouseAdOverlay>(
      m_network.GetWorld(), m_network.GetTransform(), m_networkAlive, m_network.Drawables(),
      m_network.Events(), HouseAdOverlay::Kind::FullScreen, Headline(m_network, m_format), m_song,
      m_network.Text("AdTagline", HouseAdOverlay::kTagline));
  m_routine = m_network.StartCoroutine(Co_Run());
}

Routine HouseFullScreenAd::Co_FailShow() {
  // Lets Show return before any handler hears of the failure.
  co_await NextFrame();
  m_state = State::Finished;
  m_inOwnRoutine = true;
  // Cleared before the signal, since a handler may call Destroy, which would otherwise stop the
  // routine it is being called from.
  m_routine = {};
  m_failed.Raise(AdError{"The ad could not be shown"});
}

Routine HouseFullScreenAd::Co_Run() {
  // The impression counts when the ad is on screen.
  co_await NextFrame();
  m_paid.Raise(AdValue{m_network.Settings().currency, AdValuePrecision::Estimated,
                       m_network.ImpressionMicros(Ecpm())});
  const Time& time = m_network.GetWorld().GetTime();
  // The end time is fixed once, so late wake-ups do not add up over the ticks.
  const double end =
      time.RealtimeSinceStartup() + (IsRewarded() ? m_network.Settings().rewardedSeconds
                                                  : m_network.Settings().interstitialSeconds);
  m_remaining = end - time.RealtimeSinceStartup();
  while (m_remaining > 0.0) {
    if (m_overlay)
      m_overlay->SetCountdown(fmt::format("{}", static_cast<int>(std::ceil(m_remaining))));
    // With 2.35 seconds left the card reads 3 and the wait is 0.1; with 0.04 left it reads 1 and
    // the wait is only 0.04, so the countdown does not overrun by a whole tick.
    co_await WaitForSecondsRealtime(std::min(kTick, m_remaining));
    m_remaining = end - time.RealtimeSinceStartup();
  }
  m_remaining = 0.0;
  if (IsRewarded()) {
    // Set before the callback, which can then already see RewardEarned as true.
    m_rewardEarned = true;
    if (m_overlay) m_overlay->SetCountdown(m_network.Text("AdRewardEarned", "Reward earned!"));
    if (m_onReward) m_onReward();
  } else if (m_overlay) {
    m_overlay->SetCountdown("");
  }
  // Close ignores calls until this is set, so it comes before the button.
  m_closeAvailable = true;
  if (m_overlay) m_overlay->ShowCloseButton([this] { Close(); });
  if (m_network.AutoCloses()) {
    co_await NextFrame();
    // The handlers of the close may destroy this ad: the routine ends with
    // them and must not be stopped from inside.
    m_inOwnRoutine = true;
    m_routine = {};
    Close();
  }
}

void HouseFullScreenAd::Close() {
  if (m_state != State::Showing || !m_closeAvailable) return;
  // Leaving Showing first means that a handler calling Destroy does not trigger a second EndShow.
  m_state = State::Finished;
  m_overlay.reset();
  if (!m_networkAlive.expired()) m_network.EndShow(*this);
  // Raised last because a handler may destroy this ad; no member is touched afterwards.
  m_closed.Raise();
}

void HouseFullScreenAd::Destroy() {
  if (m_state == State::Destroyed) return;
  // Read before the state is overwritten: an ad torn down while showing must still report EndShow.
  const bool wasShowing = m_state == State::Showing;
  m_state = State::Destroyed;
  m_overlay.reset();
  if (m_networkAlive.expired()) return;
  if (m_routine.IsValid()) m_network.StopCoroutine(m_routine);
  m_routine = {};
  if (wasShowing) m_network.EndShow(*this);
}

}  // namespace sqg::ads
