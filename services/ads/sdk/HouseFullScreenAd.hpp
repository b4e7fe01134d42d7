#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "services/ads/sdk/IAdsSdk.hpp"

namespace sqg::ads {

class HouseAdOverlay;
class HouseAdsNetwork;

// A filled full-screen ad of the local network. Shown once: a card with a
// countdown; interstitials and the app-open ad can be closed once the
// countdown is over, rewarded kinds earn their reward then and only then
// show the close button.
class HouseFullScreenAd : public IFullScreenAd {
 public:
  HouseFullScreenAd(HouseAdsNetwork& network, AdFormat format, std::string unitId,
                    std::string song);
  ~HouseFullScreenAd() override;

  bool CanShowAd() const override;
  void Show(std::function<void()> onReward) override;
  void Destroy() override;
  Event<>& OnAdFullScreenContentClosed() override { return m_closed; }
  Event<const AdError&>& OnAdFullScreenContentFailed() override { return m_failed; }
  Event<const AdValue&>& OnAdPaid() override { return m_paid; }

  // The player's close button; ignored until it is on screen.
  void Close();
  bool CloseAvailable() const { return m_closeAvailable; }
  bool RewardEarned() const { return m_rewardEarned; }
  bool IsShowing() const { return m_state == State::Showing; }
  AdFormat Format() const { return m_format; }
  const std::string& UnitId() const { return m_unitId; }
  const std::string& PromotedSong() const { return m_song; }
  double Countdown() const { return m_remaining; }

 private:
  enum class State { Ready, Showing, Finished, Destroyed };
  bool IsRewarded() const {
    return m_format == AdFormat::Rewarded || m_format == AdFormat::RewardedInterstitial;
  }
  Routine Co_Run();
  Routine Co_FailShow();
  double Ecpm() const;

  HouseAdsNetwork& m_network;
  std::weak_ptr<bool> m_networkAlive;
  AdFormat m_format;
  std::string m_unitId;
  std::string m_song;
  State m_state = State::Ready;
  std::function<void()> m_onReward;
  std::unique_ptr<HouseAdOverlay> m_overlay;
  RoutineHandle m_routine;
  double m_remaining = 0.0;
  bool m_closeAvailable = false;
  bool m_inOwnRoutine = false;
  bool m_rewardEarned = false;
  Signal<> m_closed;
  Signal<const AdError&> m_failed;
  Signal<const AdValue&> m_paid;
};

}  // namespace sqg::ads
