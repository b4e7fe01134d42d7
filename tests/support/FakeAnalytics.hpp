#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "services/analytics/IAnalyticsManager.hpp"

namespace sqg::testing {

// An analytics service that records the custom events it is asked to log and
// reports itself loaded (or not, as the test says).
class FakeAnalytics final : public IAnalyticsManager {
 public:
  bool HasValidState() const override { return true; }
  void LogStartLevel() override {}
  void LogEndLevel() override {}
  void LogRestartLevel() override {}
  void LogLevelLose() override {}
  void LogScore() override {}
  void LogUnlockAchievement(const std::string&) override {}
  void LogEarnCurrency(double) override {}
  void LogSpendCurrency(double) override {}
  void LogCustomEvent(const std::string& eventName) override { events.push_back(eventName); }
  void LogScreen(const std::string&) override {}
  bool IsLoaded() const override { return loaded; }
  std::string Name() const override { return "AnalyticsManager"; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager&) override {}
  void Initialize() override {}

  bool loaded = true;
  std::vector<std::string> events;

 private:
  Signal<IAsyncComponent&> m_onLoaded;
};

}  // namespace sqg::testing
