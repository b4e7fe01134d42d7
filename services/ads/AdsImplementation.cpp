/*
 * Starts the ad network and passes the game's requests on to the ad controllers or to the two
 * start-up ads held here. Initialize sends the consent and starts the network; when that reports
 * back, a coroutine waits for the remote configuration, builds the controllers and raises the
 * loaded event. Until then the controllers are null and requests take their no-ad path. The
 * start-up ads do not wait for this, so their load methods call EnsureSdk themselves.
 */
#include "services/ads/AdsImplementation.hpp"

#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/prefs/Preferences.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "framework/wiring/Consts.hpp"
#include "services/ads/AdsIntervalController.hpp"
#include "services/ads/BannersController.hpp"
#include "services/ads/InterstitialsController.hpp"
#include "services/ads/RewardedInterstitialController.hpp"
#include "services/ads/RewardedVideosController.hpp"
#include "services/ads/sdk/HouseAdsNetwork.hpp"
#include "services/consent/sdk/ConsentInformation.hpp"
#include "services/remote_config/RemoteConfigManager.hpp"

namespace sqg {

namespace {
constexpr const char* kGdprConsentKey = "gdpr.consent";
constexpr const char* kPrivacyConsentKey = "privacy.consent";
constexpr const char* kHouseAdsExtra = "house_ads";
constexpr const char* kHouseSeedExtra = "house_seed";
constexpr const char* kHouseAdsCloseExtra = "house_ads_close";
}  // namespace

AdsImplementation::AdsImplementation() = default;

// The controllers also hold a raw pointer to the interval controller. That member is destroyed
// only after this body, so it outlives them.
AdsImplementation::~AdsImplementation() {
  // Units hold the network's ads: they go before the network they came from.
  m_bannersController.reset();
  m_interstitialsController.reset();
  m_rewardedVideosController.reset();
  m_rewardedInterstitialController.reset();
  m_ittFirstLoading.reset();
  m_appOpenAd.reset();
}

void AdsImplementation::Construct(RemoteConfigManager& remoteConfig, AsyncManager& asyncManager,
                                  CustomSceneManager* customSceneManager) {
  RemoteConfigManager* manager = &remoteConfig;
  m_remoteConfig = manager;
  // Kept apart from the values because IRemoteConfig is stored without its loading state.
  // UseRemoteConfig replaces both together.
  m_remoteLoaded = [manager] { return manager->IsLoaded(); };
  m_asyncManager = &asyncManager;
  m_customSceneManager = customSceneManager;
  // Without a scene manager the event pointers stay null and CurrentScreen stays empty in each
  // context handed out.
  if (customSceneManager != nullptr) {
    m_sceneEvents.OnSceneLoaded = &customSceneManager->OnSceneLoaded();
    m_sceneEvents.OnSceneUnloaded = &customSceneManager->OnSceneUnloaded();
    m_sceneEvents.OnSceneDependenciesLoaded = &customSceneManager->OnSceneDependenciesLoaded();
    m_sceneEvents.CurrentScreen = [customSceneManager] {
      return customSceneManager->CurrentScreen();
    };
  }
}

void AdsImplementation::ConstructSdk(Preferences& preferences, Paths* paths, ads::IAdsSdk* sdk,
                                     render::DrawRegistry* drawables, ui::EventSystem* events) {
  m_preferences = &preferences;
  m_paths = paths;
  m_sdk = sdk;
  m_drawables = drawables;
  m_events = events;
}

// Only the address is kept, so the values must outlive this component.
void AdsImplementation::UseRemoteConfig(const IRemoteConfig& values,
                                        std::function<bool()> isLoaded) {
  m_remoteConfig = &values;
  m_remoteLoaded = std::move(isLoaded);
}

// The object must survive scene changes, because the controllers run their routines on it.
void AdsImplementation::Awake() {
  GetWorld().DontDestroyOnLoad(GetGameObject());
}

// The start-up screens show no progress for this component.
float AdsImplementation::Progress() const {
  return 0.0f;
}

void AdsImplementation::AddMeToTheManager(IAsyncManager& asyncManager) {
  asyncManager.AddAsyncComponent(*this);
}

// The functions capture the world and not this component, so copies of the log do not depend on
// it.
AdsLog AdsImplementation::MakeLog() {
  World* world = &GetWorld();
  return AdsLog{[world](const std::string& m) { world->GetLog().Info(m); },
                [world](const std::string& m) { world->GetLog().Error(m); }};
}

// Can be called repeatedly. Initialize and both start-up loads call it, and whichever comes first
// reads the configuration and makes the network.
void AdsImplementation::EnsureSdk() {
  nlohmann::json house;
  if (m_paths != nullptr && (!m_hasConfigData || m_sdk == nullptr)) {
    const auto file = m_paths->ContentPath() / kConfigFile;
    try {
      // One file holds both the placements and the house network's settings.
      std::ifstream in(file);
      if (!in)
        throw std::runtime_error("Ads configuration not valid: cannot read " + file.string());
      std::stringstream text;
      text << in.rdbuf();
      // When m_hasConfigData is already true, those placements are kept and the file serves only
      // for the house settings.
      if (!m_hasConfigData) SetAdsConfigData(AdsConfigData::FromJsonText(text.str()));
      house = nlohmann::json::parse(text.str()).value("house", nlohmann::json::object());
    } catch (const std::exception& error) {
      // A bad or missing file is logged and start-up goes on. Loading a unit that is not
      // configured then reports failure through its callback.
      GetWorld().GetLog().Error(error.what());
    }
  }
  // A network given through ConstructSdk or made by an earlier call is used as it is.
  if (m_sdk != nullptr) return;
  ads::HouseAdsSettings settings;
  // The extras are applied over the file's settings, one after the other. The first bad value ends
  // the block: a wrong mode, for instance, leaves the seed and the closing setting unread, while
  // what was set before it is kept.
  try {
    settings = ads::HouseAdsSettings::FromJson(house);
    if (auto mode = GetWorld().Extras().GetStringExtra(kHouseAdsExtra)) {
      settings.mode = ads::HouseAdsSettings::ParseMode(*mode);
    }
    if (auto seed = GetWorld().Extras().GetStringExtra(kHouseSeedExtra)) {
      // stoul throws on text without a leading number or with one too large, and the handler below
      // logs it.
      settings.seed = static_cast<std::uint32_t>(std::stoul(*seed));
    }
    if (auto close = GetWorld().Extras().GetStringExtra(kHouseAdsCloseExtra)) {
      settings.autoClose = ads::HouseAdsSettings::ParseAutoClose(*close);
    }
  } catch (const std::exception& error) {
    GetWorld().GetLog().Error(error.what());
  }
  // The network is a component of this same object, so m_sdk does not own it.
  auto& network =
      GetGameObject().AddComponent<ads::HouseAdsNetwork>(settings, m_drawables, m_events);
  network.SetLocalize([this](const std::string& key, const std::string& fallback) {
    return Localized(key, fallback);
  });
  m_sdk = &network;
}

void AdsImplementation::SetConsentMetadata() {
  // The player's own answer, as stored by the consent flow; no answer is no
  // consent.
  const bool consent =
      m_preferences != nullptr && consent::ConsentInformation::HasConsent(*m_preferences);
  m_sdk->SetMetadata(kGdprConsentKey, consent);
  m_sdk->SetMetadata(kPrivacyConsentKey, consent);
}

void AdsImplementation::Initialize() {
  EnsureSdk();
  // Sent before the network starts, so it starts with the player's answer.
  SetConsentMetadata();
  m_sdk->Initialize(
      [this](const ads::InitializationStatus& status) { OnInitializationComplete(status); });
  if (m_asyncManager != nullptr) AddMeToTheManager(*m_asyncManager);
}

void AdsImplementation::OnInitializationComplete(const ads::InitializationStatus& status) {
  StartCoroutine(Co_FinishStart(status));
}

// Takes the status by value, as the coroutine outlives the callback that received it. It waits
// frame by frame, without a time limit, until the remote configuration has loaded.
Routine AdsImplementation::Co_FinishStart(ads::InitializationStatus status) {
  while (!m_remoteLoaded || !m_remoteLoaded()) co_await NextFrame();
  for (const auto& [name, adapter] : status.AdapterStatusMap) {
    Log("Adapter: " + name + (adapter.Ready ? " is initialized." : " not ready."));
  }
  // Sent again because the player may have answered while the coroutine was waiting.
  SetConsentMetadata();
  // Without preferences there is no interval controller, and the contexts carry a null pointer for
  // it.
  if (m_preferences != nullptr) {
    m_adsIntervalController =
        std::make_unique<AdsIntervalController>(*m_remoteConfig, *m_preferences, MakeLog());
  }
  // Must follow the interval controller, whose pointer MakeContext copies. In the other order the
  // controllers would be given null.
  CreateControllers();
  // Set before the event, so its listeners already find the component loaded and the controllers
  // in place.
  m_isLoaded = true;
  m_onLoaded.Raise(*this);
}

// Each controller gets its own copy, but the pointers in it lead to this component and its
// members, so a context must not outlive it.
AdsContext AdsImplementation::MakeContext() {
  AdsContext context;
  context.sdk = m_sdk;
  context.adConfigData = &m_adsConfigData;
  context.remoteConfig = m_remoteConfig;
  context.saveData = m_saveData;
  context.adsIntervalController = m_adsIntervalController.get();
  context.coroutineRunner = this;
  context.scenes = m_sceneEvents;
  context.log = MakeLog();
  return context;
}

// A player with ads disabled gets no banners or interstitials, but can still watch rewarded ads.
// The choice is made once, when start-up finishes.
void AdsImplementation::CreateControllers() {
  if (!AdsDisabled()) {
    m_bannersController = std::make_unique<BannersController>(MakeContext());
    m_interstitialsController = std::make_unique<InterstitialsController>(MakeContext());
  }
  m_rewardedVideosController = std::make_unique<RewardedVideosController>(MakeContext());
  m_rewardedInterstitialController =
      std::make_unique<RewardedInterstitialController>(MakeContext());
}

bool AdsImplementation::AdsDisabled() const {
  return m_saveData->PlayerValues().adsDisabled;
}

// Returns -1 when the scene has no banner. In the game scene a top banner's height replaces the
// bottom one's and is not added to it: with 8 below and 6 on top the result is 6.
float AdsImplementation::GetBannerHeightPercent(const std::string& scene) const {
  if (!m_bannersController) return -1.0f;
  float height = -1.0f;
  if (BannersController::WantsBottomBanner(scene) &&
      m_bannersController->BannerBottom() != nullptr) {
    height = m_bannersController->BannerBottom()->BannerHeightScreenPercentage();
  }
  if (scene == BannersController::kGameScene && m_bannersController->BannerTop() != nullptr) {
    height = m_bannersController->BannerTop()->BannerHeightScreenPercentage();
  }
  return height;
}

void AdsImplementation::LoadAppOpenAd(std::function<void(bool)> onContinue) {
  if (AdsDisabled()) {
    // True here means that the flow may go on, not that an ad is held. ShowAppOpenAd then finds
    // none and continues at once.
    if (onContinue) onContinue(true);
    return;
  }
  EnsureSdk();
  const AdConfig* config = m_adsConfigData.GetAdWall(AdsIds::Names::AppOpenAd);
  if (config == nullptr) {
    GetWorld().GetLog().Error("app open ad failed to load an ad with error : unit not configured");
    if (onContinue) onContinue(false);
    return;
  }
  // The earlier ad is ended and handed to the network before a new one is requested.
  if (m_appOpenAd) {
    m_appOpenAd->Destroy();
    m_sdk->Retire(std::move(m_appOpenAd));
  }
  // Copied because the callback may run later and should not depend on the configuration entry.
  const std::string id = config->Id();
  GetWorld().GetLog().Info("OpenAd created " + id);
  m_sdk->Load(ads::AdFormat::AppOpen, id,
              [this, id, onContinue = std::move(onContinue)](std::unique_ptr<ads::IFullScreenAd> ad,
                                                             std::optional<ads::AdError> error) {
                // An error counts as failure even if an ad comes with it, and a missing ad does
                // even without an error.
                if (!ad || error) {
                  GetWorld().GetLog().Error("app open ad failed to load an ad with error : " +
                                            (error ? error->Message : std::string()));
                  if (onContinue) onContinue(false);
                  return;
                }
                GetWorld().GetLog().Info("OpenAd loaded " + id);
                // Stored before continuing, so the callback can call ShowAppOpenAd directly.
                m_appOpenAd = std::move(ad);
                if (onContinue) onContinue(true);
              });
}

void AdsImplementation::ShowAppOpenAd(std::function<void()> onContinue) {
  // With no ad, or one that cannot be shown, the flow continues at once instead of waiting for an
  // ending that would not come.
  if (!m_appOpenAd || !m_appOpenAd->CanShowAd()) {
    if (onContinue) onContinue();
    return;
  }
  GetWorld().GetLog().Info("Showing OpenAd ad.");
  // Either ending continues the flow, once.
  auto once = std::make_shared<std::function<void()>>(std::move(onContinue));
  // Both subscriptions hold copies of this function, so they share the callback through a pointer,
  // and the first ending uses it up for both.
  auto finish = [once] {
    // Taken out and cleared before the call, so a second ending finds nothing, even one that
    // arrives while the callback runs. A moved-from std::function need not be empty, hence the
    // explicit null.
    auto next = std::move(*once);
    *once = nullptr;
    if (next) next();
  };
  // Subscribed before Show, so a failure reported during that call is heard too.
  Keep(m_appOpenAd->OnAdFullScreenContentClosed().Subscribe(finish));
  Keep(m_appOpenAd->OnAdFullScreenContentFailed().Subscribe(
      [finish](const ads::AdError&) { finish(); }));
  m_appOpenAd->Show({});
}

void AdsImplementation::LoadInterstitialFirstLoading(std::function<void(bool)> onContinue) {
  if (AdsDisabled()) {
    // Same meaning as in LoadAppOpenAd: go on, although no ad is held.
    if (onContinue) onContinue(true);
    return;
  }
  EnsureSdk();
  const AdConfig* config =
      m_adsConfigData.GetAdWall(AdsIds::Names::Interstitial_FirstLoading_Aug2020);
  if (config == nullptr) {
    GetWorld().GetLog().Error(
        "interstitial ad failed to load an ad with error : unit not configured");
    if (onContinue) onContinue(false);
    return;
  }
  // The new unit is built before the one it replaces is dropped. The network, the configured unit
  // and the save data are not owned by it.
  m_ittFirstLoading =
      std::make_unique<Interstitial>(*m_sdk, *config, m_saveData, std::move(onContinue), MakeLog());
}

void AdsImplementation::ShowInterstitialFirstLoading(std::function<void()> onContinue) {
  Log("ShowInterstitialFirstLoading");
  // No unit is held when ads are disabled or the unit is not configured, and the flow then
  // continues at once.
  if (m_ittFirstLoading) {
    m_ittFirstLoading->Show(std::move(onContinue));
  } else if (onContinue) {
    onContinue();
  }
}

void AdsImplementation::ShowRewardedInterstitial(std::function<void()> callback,
                                                 std::function<void()> callBackCanceled) {
  RewardedInterstitial* held =
      m_rewardedInterstitialController
          ? m_rewardedInterstitialController->GetRewardedInterstitialToShow("", "")
          : nullptr;
  // No ad to show counts as cancelled, so the caller gets an answer in this case too.
  if (held == nullptr) {
    if (callBackCanceled) callBackCanceled();
    return;
  }
  held->Show([callback = std::move(callback),
              callBackCanceled = std::move(callBackCanceled)](bool earned) {
    // The inner test is nested on purpose: joined to the outer one, an earned reward without a
    // callback would be reported as cancelled.
    if (earned) {
      if (callback) callback();
    } else if (callBackCanceled) {
      callBackCanceled();
    }
  });
}

bool AdsImplementation::IsRewardedInterstitialLoaded() const {
  if (!m_rewardedInterstitialController) return false;
  RewardedInterstitial* held =
      m_rewardedInterstitialController->GetRewardedInterstitialToShow("", "");
  // A unit can be held before its ad has loaded, so both are checked.
  return held != nullptr && held->IsLoaded();
}

void AdsImplementation::ShowRewardedVideo(std::function<void()> onFlowContinue,
                                          std::function<void()> onRewardedEarned,
                                          const std::string& placement) {
  RewardedVideo* video =
      m_rewardedVideosController ? m_rewardedVideosController->GetRewardedVideoToShow() : nullptr;
  // Without a video the flow continues at once, in this same frame, and no reward is given.
  if (video == nullptr) {
    GetWorld().GetLog().Info("ShowRewardedVideo rewardedVideo == null");
    if (onFlowContinue) onFlowContinue();
    return;
  }
  // Both answers reach the caller one frame after the network's report.
  video->Show(
      [this, onFlowContinue = std::move(onFlowContinue)] { CallNextFrame(onFlowContinue); },
      [this, onRewardedEarned = std::move(onRewardedEarned)] { CallNextFrame(onRewardedEarned); },
      placement);
}

// An empty callback starts no coroutine, so Co_CallNextFrame can call its argument unchecked.
void AdsImplementation::CallNextFrame(std::function<void()> callback) {
  if (!callback) return;
  StartCoroutine(Co_CallNextFrame(std::move(callback)));
}

// Takes the callback by value so that the coroutine owns it across the wait.
Routine AdsImplementation::Co_CallNextFrame(std::function<void()> callback) {
  co_await NextFrame();
  callback();
}

bool AdsImplementation::IsRewardedVideoLoaded() const {
  RewardedVideo* video =
      m_rewardedVideosController ? m_rewardedVideosController->GetRewardedVideoToShow() : nullptr;
  return video != nullptr && video->IsLoaded();
}

// Passes on the controller's answer without checking here that an ad is loaded;
// IsRewardedInterstitialLoaded does that.
bool AdsImplementation::IsRewardedInterstitialEnabled() const {
  return m_rewardedInterstitialController &&
         m_rewardedInterstitialController->GetRewardedInterstitialToUse();
}

void AdsImplementation::MarkRewardedInterstitialAsOffered() {
  // Before start-up has finished there is no controller, and the call is ignored.
  if (m_rewardedInterstitialController) m_rewardedInterstitialController->DeactivateInterRewarded();
}

void AdsImplementation::OpenMediationTestSuite() {
  if (m_sdk != nullptr) m_sdk->OpenMediationTestSuite();
}

std::shared_ptr<Interstitial> AdsImplementation::GetITTToShow(const std::string& sceneFrom,
                                                              const std::string& sceneTo) {
  // The flag is read again here because it may have been set after the interstitials controller
  // was made. Null tells the caller to change scenes without an ad.
  if (AdsDisabled() || !m_interstitialsController) return nullptr;
  return m_interstitialsController->GetInterstitialToShowBetweenScenes(sceneFrom, sceneTo);
}

}  // namespace sqg
