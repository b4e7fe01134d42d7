#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/AdsContext.hpp"
#include "services/ads/AdsIds.hpp"
#include "services/ads/Interstitial.hpp"

namespace sqg {

// Prepares the interstitial shown on the way out of "LevelWon": each time a
// play scene is about to load it updates the pacing and loads the unit the
// rules choose, keeping a held unit that is still unused and of the same id.
class InterstitialsController {
 public:
  static constexpr const char* kIntervalType = "inter_interval";

  explicit InterstitialsController(AdsContext context);

  // The remote boolean less_intrusive_ads, read each time.
  bool LessIntrusiveAds() const;
  // The unit the rules choose now, or none.
  std::optional<AdsIds::Names> GetInterstitialToUse() const;
  void CheckAndLoadInterstitial();
  std::shared_ptr<Interstitial> GetInterstitialToShowBetweenScenes(const std::string& from,
                                                                   const std::string& to) const;
  const std::shared_ptr<Interstitial>& HeldInterstitial() const { return m_itt; }

 private:
  void OnSceneDependenciesLoaded(const std::string& scene);
  void OnAdOpened(Interstitial& itt);

  AdsContext m_context;
  std::shared_ptr<Interstitial> m_itt;
  Subscription m_subscription;  // to the scene manager
  Subscription m_ittShowed;
};

}  // namespace sqg
