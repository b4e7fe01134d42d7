/*
 * Brings the remote values in once analytics has loaded, then answers typed reads by key, logging
 * each one. Construct and ConstructClient supply the collaborators and must come before
 * Initialize, which settles on a client and starts Co_Load. That coroutine sets the defaults,
 * fetches and ends in OnFetched, where the manager is marked loaded and its listeners are told.
 * Until a client is chosen, the getters answer with an empty string, false or 0.
 */
#include "services/remote_config/RemoteConfigManager.hpp"

#include <exception>

#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/wiring/TestingController.hpp"
#include "services/analytics/AnalyticsEvents.hpp"
#include "services/analytics/IAnalyticsManager.hpp"
#include "services/remote_config/RemoteValues.hpp"
#include "services/remote_config/sdk/RemoteConfigClient.hpp"
#include "services/remote_config/sdk/RemoteSettings.hpp"

namespace sqg {

namespace {
constexpr const char* kSettingsFile = "config/remote_config.json";
}

RemoteConfigManager::RemoteConfigManager() = default;

RemoteConfigManager::~RemoteConfigManager() {
  // Reset by hand so the settings, built on the client, go before m_ownClient whatever the order
  // of the members.
  m_remoteSettings.reset();
}

void RemoteConfigManager::Construct(IAnalyticsManager& analyticsManager,
                                    AsyncManager& asyncManager) {
  m_analyticsManager = &analyticsManager;
  m_asyncManager = &asyncManager;
  AddMeToTheManager(asyncManager);
}

// The client is not owned and must outlive its use here. Binding one after Initialize has no
// effect, as EnsureClient chooses only once.
void RemoteConfigManager::ConstructClient(Paths* paths, RemoteConfigClient* client) {
  m_paths = paths;
  m_boundClient = client;
}

// Needs m_testingController to be set, and so does each getter, since they all log through here.
void RemoteConfigManager::DevLog(const std::string& message) const {
  m_testingController->Log(message);
}

void RemoteConfigManager::AddMeToTheManager(IAsyncManager& asyncManager) {
  asyncManager.AddAsyncComponent(*this);
}

void RemoteConfigManager::Awake() {
  GetWorld().DontDestroyOnLoad(GetGameObject());
}

void RemoteConfigManager::EnsureClient() {
  if (m_defaultInstance != nullptr) return;
  if (m_boundClient != nullptr) {
    m_defaultInstance = m_boundClient;
  } else {
    World* world = &GetWorld();
    RemoteConfigSettings settings;
    std::filesystem::path dataFolder;
    // A settings file that fails to load is logged and not fatal: the client is then made with
    // default settings and an empty data folder, as the folder is assigned after the load.
    try {
      if (m_paths != nullptr) {
        settings = RemoteConfigSettings::Load(m_paths->ContentPath() / kSettingsFile);
        dataFolder = m_paths->PersistentDataPath();
      }
    } catch (const std::exception& error) {
      world->GetLog().Error(error.what());
    }
    m_ownClient = std::make_unique<RemoteConfigClient>(
        settings, dataFolder, [world](const std::string& m) { world->GetLog().Warning(m); });
    m_defaultInstance = m_ownClient.get();
  }
  m_remoteSettings = std::make_unique<RemoteSettings>(*m_defaultInstance);
}

void RemoteConfigManager::Initialize() {
  EnsureClient();
  StartCoroutine("Co_Load", Co_Load());
}

Routine RemoteConfigManager::Co_Load() {
  while (m_analyticsManager == nullptr || !m_analyticsManager->IsLoaded()) co_await NextFrame();
  // Whatever the analytics outcome the client is ours, so the defaults and
  // the stored values are always there to read.
  m_defaultInstance->SetDefaults(RemoteValues::GetDefaultDictionary());
  // The callback ignores its success flag, so a failed fetch also ends the wait and loading
  // completes with the values at hand. If it is called at once, the loop is skipped.
  bool fetched = false;
  m_defaultInstance->FetchAndActivate([&fetched](bool) { fetched = true; });
  while (!fetched) {
    co_await NextFrame();
    m_defaultInstance->Update();
  }
  OnFetched();
}

void RemoteConfigManager::OnFetched() {
  Log("Remote config loaded and fetched");
  if (GetBooleanValue(RemoteValues::daily_notification) && m_analyticsManager != nullptr) {
    m_analyticsManager->LogCustomEvent(AnalyticsEvents::DailyNotified);
  }
  GetStringValue(RemoteValues::check_virelle);
  // Set before the event is raised, so listeners that ask already see the manager as loaded.
  m_isLoaded = true;
  m_onLoaded.Raise(*this);
}

std::string RemoteConfigManager::GetStringValue(const std::string& key) const {
  const std::string value =
      m_defaultInstance ? m_defaultInstance->GetValue(key).StringValue() : std::string();
  DevLog("Remove Value Key: " + key + " Value (string): " + value);
  return value;
}

bool RemoteConfigManager::GetBooleanValue(const std::string& key) const {
  const bool value = m_defaultInstance ? m_defaultInstance->GetValue(key).BooleanValue() : false;
  DevLog("Remove Value Key: " + key + " Value (bool): " + (value ? "True" : "False"));
  return value;
}

std::int64_t RemoteConfigManager::GetLongValue(const std::string& key) const {
  const std::int64_t value = m_defaultInstance ? m_defaultInstance->GetValue(key).LongValue() : 0;
  DevLog("Remove Value Key: " + key + " Value (long): " + std::to_string(value));
  return value;
}

}  // namespace sqg
