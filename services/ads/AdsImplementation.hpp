#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "services/ads/AdsConfigData.hpp"
#include "services/ads/AdsContext.hpp"
#include "services/ads/IAdsImplementation.hpp"
#include "services/ads/sdk/AdsSdkTypes.hpp"

namespace sqg {

class AdsIntervalController;
class AsyncManager;
class BannersController;
class CustomSceneManager;
class IRemoteConfig;
class InterstitialsController;
class Paths;
class Preferences;
class RemoteConfigManager;
class RewardedInterstitialController;
class RewardedVideosController;
namespace ads {
class IAdsSdk;
class IFullScreenAd;
}  // namespace ads
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
}

// The ads service: starts the ad network once per run, registers as the
// start-up component "Ads", waits for the remote values and then builds the
// banner, interstitial, rewarded-video and rewarded-interstitial
// controllers. It also loads and shows the start-up ad.
//
// Bound on an object that survives scene changes:
//   Container().BindInterfacesAndSelfTo<AdsImplementation>()
//       .FromNewComponentOnNewGameObject().AsSingle().NonLazy();
// It takes from the container: RemoteConfigManager, AsyncManager,
// CustomSceneManager (optional), Preferences, Paths (optional: reads
// config/ads.json of the content folder), ads::IAdsSdk (optional: else the
// local ad network is added to its object), render::DrawRegistry and
// ui::EventSystem (optional: the local network's overlays are drawn and
// touched through them).
class AdsImplementation : public BaseComponent, public IAdsImplementation {
 public:
  static constexpr const char* COMPONENT_NAME = "Ads";
  static constexpr const char* kConfigFile = "config/ads.json";

  AdsImplementation();
  ~AdsImplementation() override;

  void Construct(RemoteConfigManager& remoteConfig, AsyncManager& asyncManager,
                 CustomSceneManager* customSceneManager);
  void ConstructSdk(Preferences& preferences, Paths* paths, ads::IAdsSdk* sdk,
                    render::DrawRegistry* drawables, ui::EventSystem* events);
  using Injections = di::Inject<&BaseComponent::Construct, &AdsImplementation::Construct,
                                &AdsImplementation::ConstructSdk>;
  using Interfaces = di::InterfaceList<IAdsImplementation, ISceneChangeInterstitials,
                                       IAsyncComponent, di::IInitializable>;

  // Wiring without the container (tests, tools): the remote values and when
  // they count as loaded, the screen events, the unit configuration.
  void UseRemoteConfig(const IRemoteConfig& values, std::function<bool()> isLoaded);
  void UseSceneEvents(AdsSceneEvents events) { m_sceneEvents = std::move(events); }
  void UseAsyncManager(AsyncManager& asyncManager) { m_asyncManager = &asyncManager; }
  void SetAdsConfigData(AdsConfigData data) {
    m_adsConfigData = std::move(data);
    m_hasConfigData = true;
  }

  void Initialize() override;

  float GetBannerHeightPercent(const std::string& scene) const override;
  void LoadAppOpenAd(std::function<void(bool)> onContinue) override;
  void LoadInterstitialFirstLoading(std::function<void(bool)> onContinue) override;
  void ShowAppOpenAd(std::function<void()> onContinue) override;
  void ShowInterstitialFirstLoading(std::function<void()> onContinue) override;
  void ShowRewardedInterstitial(std::function<void()> callback,
                                std::function<void()> callBackCanceled) override;
  bool IsRewardedInterstitialLoaded() const override;
  void ShowRewardedVideo(std::function<void()> onFlowContinue,
                         std::function<void()> onRewardedEarned,
                         const std::string& placement) override;
  bool IsRewardedVideoLoaded() const override;
  bool IsRewardedInterstitialEnabled() const override;
  void MarkRewardedInterstitialAsOffered() override;
  void OpenMediationTestSuite() override;
  std::shared_ptr<Interstitial> GetITTToShow(const std::string& sceneFrom,
                                             const std::string& sceneTo) override;

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  // Not reported by this component: always 0.
  float Progress() const override;
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;

  // Read access for the HUD, tools and tests.
  BannersController* Banners() const { return m_bannersController.get(); }
  InterstitialsController* Interstitials() const { return m_interstitialsController.get(); }
  RewardedVideosController* RewardedVideos() const { return m_rewardedVideosController.get(); }
  RewardedInterstitialController* RewardedInterstitials() const {
    return m_rewardedInterstitialController.get();
  }
  AdsIntervalController* IntervalController() const { return m_adsIntervalController.get(); }
  ads::IAdsSdk* Sdk() const { return m_sdk; }
  const AdsConfigData& ConfigData() const { return m_adsConfigData; }

 protected:
  void Awake() override;

 private:
  void SetConsentMetadata();
  void OnInitializationComplete(const ads::InitializationStatus& status);
  Routine Co_FinishStart(ads::InitializationStatus status);
  void CreateControllers();
  AdsContext MakeContext();
  AdsLog MakeLog();
  bool AdsDisabled() const;
  Routine Co_CallNextFrame(std::function<void()> callback);
  void CallNextFrame(std::function<void()> callback);
  void EnsureSdk();

  const IRemoteConfig* m_remoteConfig = nullptr;
  std::function<bool()> m_remoteLoaded;
  AsyncManager* m_asyncManager = nullptr;
  CustomSceneManager* m_customSceneManager = nullptr;
  Preferences* m_preferences = nullptr;
  Paths* m_paths = nullptr;
  ads::IAdsSdk* m_sdk = nullptr;
  render::DrawRegistry* m_drawables = nullptr;
  ui::EventSystem* m_events = nullptr;
  AdsSceneEvents m_sceneEvents;
  bool m_hasConfigData = false;

  bool m_isLoaded = false;
  Signal<IAsyncComponent&> m_onLoaded;
  std::unique_ptr<BannersController> m_bannersController;
  std::unique_ptr<InterstitialsController> m_interstitialsController;
  std::unique_ptr<RewardedVideosController> m_rewardedVideosController;
  std::unique_ptr<RewardedInterstitialController> m_rewardedInterstitialController;
  std::unique_ptr<AdsIntervalController> m_adsIntervalController;
  AdsConfigData m_adsConfigData;
  std::unique_ptr<Interstitial> m_ittFirstLoading;
  std::unique_ptr<ads::IFullScreenAd> m_appOpenAd;
};

}  // namespace sqg
