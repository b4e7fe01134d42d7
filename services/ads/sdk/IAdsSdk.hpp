#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "services/ads/sdk/AdsSdkTypes.hpp"

namespace sqg::ads {

// One loaded full-screen ad. Show events arrive on the main thread; a closed
// or failed ad is finished and only waits to be destroyed.
class IFullScreenAd {
 public:
  virtual ~IFullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  // onReward is called when a rewarded kind has earned its reward (ignored
  // by the other kinds).
  virtual void Show(std::function<void()> onReward) = 0;
  virtual void Destroy() = 0;
  virtual Event<>& OnAdFullScreenContentClosed() = 0;
  virtual Event<const AdError&>& OnAdFullScreenContentFailed() = 0;
  virtual Event<const AdValue&>& OnAdPaid() = 0;
};

// A banner view placed at the top or bottom of the screen. Hidden views
// keep their ad; the network may refresh a loaded view on its own.
class IBannerView {
 public:
  virtual ~IBannerView() = default;
  virtual void LoadAd() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual float GetHeightInPixels() const = 0;
  virtual Event<>& OnBannerAdLoaded() = 0;
  virtual Event<const AdError&>& OnBannerAdLoadFailed() = 0;
  virtual Event<const AdValue&>& OnAdPaid() = 0;
};

// The mobile ads network as the ads service needs it. Every callback is
// delivered on the main thread, never from inside the call that asked.
class IAdsSdk {
 public:
  using LoadCallback =
      std::function<void(std::unique_ptr<IFullScreenAd> ad, std::optional<AdError> error)>;

  virtual ~IAdsSdk() = default;
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  // Consent metadata handed to the mediation adapters.
  virtual void SetMetadata(const std::string& key, bool value) = 0;
  virtual std::optional<bool> Metadata(const std::string& key) const = 0;
  // The anchored adaptive banner size at full screen width, portrait.
  virtual AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth() const = 0;
  virtual float ScreenHeightPixels() const = 0;
  virtual std::unique_ptr<IBannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                        AdPosition position) = 0;
  virtual void Load(AdFormat format, const std::string& unitId, LoadCallback callback) = 0;
  // Takes a destroyed ad whose event may still be running and frees it
  // once the current callback has returned.
  virtual void Retire(std::unique_ptr<IFullScreenAd> ad) = 0;
  // Opens the network's own test tool (its state, what it has filled), a
  // screen for developers; a network without one does nothing.
  virtual void OpenMediationTestSuite() {}
};

}  // namespace sqg::ads
