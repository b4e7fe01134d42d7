/*
 * Turns game moments into events for an AnalyticsClient. The two Construct methods store the
 * dependencies, Initialize checks the client, and OnSdkChecked sets m_app only if that check
 * succeeds. A null m_app is the shared switch that makes the logging methods drop their events,
 * without queueing them. Ad revenue takes its own path: Co_HookRevenue waits for the start-up
 * components and then subscribes to the save data. LogEndLevel does more than log, as it also
 * advances and saves the player's progress.
 */
#include "services/analytics/AnalyticsManager.hpp"

#include <exception>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/save/ISaveData.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "framework/session/Session.hpp"
#include "services/analytics/AnalyticsEvents.hpp"
#include "services/analytics/sdk/AnalyticsClient.hpp"
#include "services/consent/sdk/ConsentInformation.hpp"
#include "songs/catalogue/PlaylistTrackData.hpp"

namespace sqg {

namespace {
constexpr const char* kSettingsFile = "config/analytics.json";
using Json = nlohmann::json;
}  // namespace

// Constructor and destructor are defined here because m_ownClient needs the complete
// AnalyticsClient type.
AnalyticsManager::AnalyticsManager() = default;

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Construct(AsyncManager& asyncManager, AsyncProcessor& async) {
  m_asyncManager = &asyncManager;
  m_async = &async;
  AddMeToTheManager(asyncManager);
  // Only starts the wait; the subscription follows once the components are loaded, this manager
  // among them.
  async.StartCoroutine(Co_HookRevenue());
}

void AnalyticsManager::ConstructClient(World* world, Paths* paths, AnalyticsClient* client,
                                       Preferences* preferences) {
  m_world = world;
  m_preferences = preferences;
  m_boundClient = client;
  // A client passed in wins over a self-made one. With neither a client nor paths, m_boundClient
  // stays null and Initialize reports the failure.
  if (client == nullptr && paths != nullptr) {
    AnalyticsSettings settings;
    try {
      settings = AnalyticsSettings::Load(paths->ContentPath() / kSettingsFile);
    } catch (const std::exception& error) {
      // If loading throws, the assignment never happens, so the client below is built from default
      // settings.
      if (world != nullptr) world->GetLog().Error(error.what());
    }
    m_ownClient = std::make_unique<AnalyticsClient>(settings, paths->PersistentDataPath());
    // m_boundClient does not own its target; only a client made here is owned, through
    // m_ownClient.
    m_boundClient = m_ownClient.get();
  }
}

void AnalyticsManager::AddMeToTheManager(IAsyncManager& asyncManager) {
  asyncManager.AddAsyncComponent(*this);
}

void AnalyticsManager::Initialize() {
  if (m_boundClient == nullptr) {
    // Goes through the same path as a failed check, so start-up still gets its loaded signal.
    OnSdkChecked(false, "no analytics client");
    return;
  }
  // The consent flow of the splash screen has answered by now.
  m_boundClient->SetUploadConsent(m_preferences != nullptr &&
                                  consent::ConsentInformation::HasConsent(*m_preferences));
  // Consent has been set by this point, ahead of any event from this class, since m_app is still
  // null. Missing preferences count as no consent.
  const auto status = m_boundClient->CheckAndFixDependencies();
  OnSdkChecked(status == AnalyticsClient::DependencyStatus::Available,
               AnalyticsClient::StatusName(status));
}

void AnalyticsManager::OnSdkChecked(bool available, const std::string& status) {
  if (!available) {
    if (m_world != nullptr)
      m_world->GetLog().Error("Could not resolve all analytics dependencies: " + status);
  } else {
    // From here on the logging methods pass their events to the client.
    m_app = m_boundClient;
    if (m_world != nullptr) {
      m_subscriptions.push_back(m_world->Scenes().SceneLoaded().Subscribe(
          [this](Scene& scene, LoadSceneMode) { LogScreen(scene.Name()); }));
    }
    Log("Analytics initialized");
  }
  // Set on failure too, so that missing analytics does not hold up a wait for all components. It
  // precedes the signal, so handlers find IsLoaded true.
  m_isLoaded = true;
  m_onLoaded.Raise(*this);
  if (m_saveData->PlayerValues().firstRun && m_app != nullptr) {
    m_app->LogEvent(AnalyticsEvents::TutorialBegin);
  }
}

// Checks once per frame until every component reports loaded, then hooks the save data's revenue
// signal.
Routine AnalyticsManager::Co_HookRevenue() {
  while (m_asyncManager == nullptr || !m_asyncManager->AreAllComponentsLoaded())
    co_await NextFrame();
  if (m_saveData != nullptr) {
    m_subscriptions.push_back(m_saveData->OnAdRevenueChanged().Subscribe(
        [this](const std::string& currency, const std::string& precision, std::int64_t micro,
               std::int64_t total, const std::string& adType) {
          OnAdRevenue(currency, precision, micro, total, adType);
        }));
  }
}

void AnalyticsManager::OnAdRevenue(const std::string& currency, const std::string& precision,
                                   std::int64_t microUnits, std::int64_t accumulated,
                                   const std::string& adType) {
  // The revenue subscription is made even when the client was unavailable, so each event has to
  // test for it.
  if (m_app == nullptr) return;
  m_app->LogEvent(AnalyticsEvents::ImpressionLevelAd,
                  Json{{AnalyticsParams::Currency, currency},
                       {AnalyticsParams::Precision, precision},
                       {AnalyticsParams::MicroUnits, microUnits},
                       {AnalyticsParams::AcumMicroUnits, accumulated},
                       {AnalyticsParams::AdType, adType}});
}

void AnalyticsManager::SendEngineEvent(const std::string& eventName) {
  // An empty parameter object is passed so that the channel, the third argument, can be named.
  if (m_app != nullptr) m_app->LogEvent(eventName, Json::object(), AnalyticsClient::kChannelEngine);
}

void AnalyticsManager::LogStartLevel() {
  if (m_app == nullptr) return;
  const bool local = m_sessionData->Data().gameType == GameTypes::Local;
  std::string trackName;
  // Without a selected track the name stays empty and the events are still sent.
  if (m_sessionData->Data().trackSelected)
    trackName = m_sessionData->Data().trackSelected->Track().TrackName;
  const int difficulty = m_saveData->PlayerValues().difficultySelected;
  const float speed = m_saveData->PlayerValues().speedSlider;
  // Counts songs finished before this one: after four finished songs, the fifth starts as level 4.
  const int level = m_saveData->PlayerValues().songsFinished;
  SendEngineEvent(local ? AnalyticsEvents::LocalSongInit : AnalyticsEvents::ClassicSongInit);
  m_app->LogEvent(AnalyticsEvents::SelectContent,
                  Json{{AnalyticsParams::ItemId, local ? "idLocalSong" : "idClassicSong"},
                       {AnalyticsParams::ItemName, trackName},
                       {AnalyticsParams::ContentType, local ? "local_song" : "classic_song"},
                       {AnalyticsParams::Difficulty, difficulty},
                       {AnalyticsParams::Speed, static_cast<double>(speed)}});
  m_app->LogEvent(AnalyticsEvents::LevelStart, Json{{AnalyticsParams::Level, level}});
}

// Logs the end of a level, then moves the counters on. With songsFinished at 4, level_up and
// level_end carry 4, matching the level_start of the same song; the count then becomes 5 for the
// next one. Incrementing earlier would break that match and would also keep tutorial_complete from
// being sent, as it needs a count of 0.
void AnalyticsManager::LogEndLevel() {
  PlayerValues& player = m_saveData->PlayerValues();
  if (m_app != nullptr) {
    if (player.songsFinished == 0 && player.firstRun)
      m_app->LogEvent(AnalyticsEvents::TutorialComplete);
    m_app->LogEvent(AnalyticsEvents::LevelUp, Json{{AnalyticsParams::Level, player.songsFinished}});
    m_app->LogEvent(AnalyticsEvents::LevelEnd,
                    Json{{AnalyticsParams::Level, player.songsFinished}});
  }
  // The player's progress is counted whether or not analytics can write.
  player.songsFinished += 1;
  // This count lives in the session data, next to the saved total above.
  m_sessionData->Data().songsFinishedOnSession += 1;
  // Comes after the increment so that the new total is part of what is saved.
  m_saveData->Save();
}

void AnalyticsManager::LogRestartLevel() {
  if (m_app == nullptr) return;
  SendEngineEvent(AnalyticsEvents::RestartLevel);
  // A restart leaves songsFinished alone, so the repeated attempt reports the same level number.
  const int level = m_saveData->PlayerValues().songsFinished;
  m_app->LogEvent(AnalyticsEvents::LevelRestart, Json{{AnalyticsParams::Level, level}});
}

void AnalyticsManager::LogLevelLose() {
  if (m_app == nullptr) return;
  // A loss goes out twice, without parameters on the engine channel and with the level below.
  SendEngineEvent(AnalyticsEvents::EngineLevelLose);
  const int level = m_saveData->PlayerValues().songsFinished;
  m_app->LogEvent(AnalyticsEvents::LevelLose, Json{{AnalyticsParams::Level, level}});
}

void AnalyticsManager::LogScore() {
  if (m_app == nullptr) return;
  const int level = m_saveData->PlayerValues().songsFinished;
  // Read from the save data at the time of the call, so the score must be stored there beforehand.
  const int score = m_saveData->GetScore();
  m_app->LogEvent(AnalyticsEvents::PostScore, Json{{AnalyticsParams::Character, "player"},
                                                   {AnalyticsParams::Level, level},
                                                   {AnalyticsParams::Score, score}});
}

void AnalyticsManager::LogUnlockAchievement(const std::string& code) {
  if (m_app != nullptr)
    m_app->LogEvent(AnalyticsEvents::UnlockAchievement,
                    Json{{AnalyticsParams::AchievementId, code}});
}

// Earned and spent amounts share the currency name coins and differ only by event; the value is
// passed on unchanged.
void AnalyticsManager::LogEarnCurrency(double value) {
  if (m_app == nullptr) return;
  m_app->LogEvent(
      AnalyticsEvents::EarnVirtualCurrency,
      Json{{AnalyticsParams::VirtualCurrencyName, "coins"}, {AnalyticsParams::Value, value}});
}

void AnalyticsManager::LogSpendCurrency(double value) {
  if (m_app == nullptr) return;
  m_app->LogEvent(
      AnalyticsEvents::SpendVirtualCurrency,
      Json{{AnalyticsParams::VirtualCurrencyName, "coins"}, {AnalyticsParams::Value, value}});
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName) {
  // Sent without parameters or a channel argument, unlike SendEngineEvent, which names the engine
  // channel.
  if (m_app != nullptr) m_app->LogEvent(eventName);
}

// Called for each scene load through the subscription made in OnSdkChecked, and open to callers
// for other screens. One name fills both screen parameters.
void AnalyticsManager::LogScreen(const std::string& screenName) {
  if (m_app == nullptr) return;
  m_app->LogEvent(AnalyticsEvents::ScreenView, Json{{AnalyticsParams::ScreenName, screenName},
                                                    {AnalyticsParams::ScreenClass, screenName}});
}

}  // namespace sqg
