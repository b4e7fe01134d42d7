#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseObject.hpp"
#include "services/analytics/IAnalyticsManager.hpp"

namespace sqg {

class AnalyticsClient;
class AsyncManager;
class AsyncProcessor;
class Paths;
class Preferences;
class World;

// The game's analytics service. Opens the event sink at start-up (reported
// as the start-up component "AnalyticsManager"), logs every scene the engine
// loads, and forwards every paid ad impression once start-up has finished.
//
//   Container().BindInterfacesAndSelfTo<AnalyticsManager>().AsSingle().NonLazy();
// The client is taken from the container when bound, else made from
// config/analytics.json of the content folder, writing to the persistent
// data folder.
class AnalyticsManager : public BaseObject, public IAnalyticsManager {
 public:
  static constexpr const char* COMPONENT_NAME = "AnalyticsManager";

  AnalyticsManager();
  ~AnalyticsManager() override;
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  void Construct(AsyncManager& asyncManager, AsyncProcessor& async);
  // `preferences` holds the player's consent answer: events are uploaded
  // only with consent.
  void ConstructClient(World* world, Paths* paths, AnalyticsClient* client,
                       Preferences* preferences = nullptr);
  using Injections = di::Inject<&BaseObject::Construct, &AnalyticsManager::Construct,
                                &AnalyticsManager::ConstructClient>;
  using Interfaces = di::InterfaceList<IAnalyticsManager, IAsyncComponent, di::IInitializable>;

  void Initialize() override;

  bool HasValidState() const override { return m_app != nullptr; }
  void LogStartLevel() override;
  void LogEndLevel() override;
  void LogRestartLevel() override;
  void LogLevelLose() override;
  void LogScore() override;
  void LogUnlockAchievement(const std::string& code) override;
  void LogEarnCurrency(double value) override;
  void LogSpendCurrency(double value) override;
  void LogCustomEvent(const std::string& eventName) override;
  void LogScreen(const std::string& screenName) override;

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  float Progress() const override { return 0.0f; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;

  // The engine's own analytics channel (parameterless custom events).
  void SendEngineEvent(const std::string& eventName);
  AnalyticsClient* Client() const { return m_app; }

 private:
  Routine Co_HookRevenue();
  void OnAdRevenue(const std::string& currency, const std::string& precision,
                   std::int64_t microUnits, std::int64_t accumulated, const std::string& adType);
  void OnSdkChecked(bool available, const std::string& status);

  AnalyticsClient* m_app = nullptr;
  AnalyticsClient* m_boundClient = nullptr;
  Preferences* m_preferences = nullptr;
  std::unique_ptr<AnalyticsClient> m_ownClient;
  World* m_world = nullptr;
  AsyncManager* m_asyncManager = nullptr;
  AsyncProcessor* m_async = nullptr;
  bool m_isLoaded = false;
  Signal<IAsyncComponent&> m_onLoaded;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace sqg
