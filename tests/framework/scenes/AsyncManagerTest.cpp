/*
 * Drives AsyncManager with components that finish when the test says so, and checks how it files
 * them as pending or loaded. A test registers a FakeComponent, and FinishLoading then raises the
 * signal the manager has subscribed to. The manager raises its own events in turn, which a
 * Recorder counts and names. A Recorder has to be built before the components finish, or it misses
 * those events.
 */
#include "framework/scenes/AsyncManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sqg {
namespace {

class FakeComponent : public IAsyncComponent {
 public:
  explicit FakeComponent(std::string name) : m_name(std::move(name)) {}

  bool IsLoaded() const override { return loaded; }
  std::string Name() const override { return m_name; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& manager) override { manager.AddAsyncComponent(*this); }

  // With false, the event goes out while IsLoaded() still answers false, which separates what the
  // manager takes from the event from what it takes from the flag.
  void FinishLoading(bool setFlagFirst = true) {
    if (setFlagFirst) loaded = true;
    m_onLoaded.Raise(*this);
  }
  std::size_t Subscribers() const { return m_onLoaded.SubscriberCount(); }

  bool loaded = false;

 private:
  std::string m_name;
  Signal<IAsyncComponent&> m_onLoaded;
};

struct Recorder {
  // The callbacks capture this, so a Recorder has to stay where it was built; a copy would leave
  // them updating the first object.
  explicit Recorder(AsyncManager& manager) {
    subscriptions.push_back(manager.OnAllComponentsLoaded().Subscribe([this] { ++allLoaded; }));
    subscriptions.push_back(manager.OnComponentLoaded().Subscribe(
        [this](IAsyncComponent& c) { loadedNames.push_back(c.Name()); }));
  }
  int allLoaded = 0;
  std::vector<std::string> loadedNames;
  std::vector<Subscription> subscriptions;
};

TEST(AsyncManagerTest, WaitsForEveryPendingComponent) {
  std::vector<std::string> logs;
  AsyncManager manager([&](const std::string& line) { logs.push_back(line); });
  Recorder recorder(manager);
  EXPECT_TRUE(manager.AreAllComponentsLoaded()) << "nothing registered";

  FakeComponent ads("Ads");
  FakeComponent remote("RemoteConfig");
  FakeComponent ready("SocialManager");
  // Set before registration and without an event, so this component appears neither in loadedNames
  // nor in the logs, yet counts among the three loaded at the end.
  ready.loaded = true;
  ads.AddMeToTheManager(manager);
  remote.AddMeToTheManager(manager);
  ready.AddMeToTheManager(manager);
  EXPECT_FALSE(manager.AreAllComponentsLoaded());
  EXPECT_EQ(manager.AsyncComponentsLoaded().size(), 1u)
      << "a component already loaded is filed as loaded";

  // Finishing in the reverse of registration order shows that names and log lines follow
  // completion.
  remote.FinishLoading();
  EXPECT_EQ(recorder.allLoaded, 0);
  ads.FinishLoading();
  EXPECT_EQ(recorder.allLoaded, 1);
  EXPECT_EQ(recorder.loadedNames, (std::vector<std::string>{"RemoteConfig", "Ads"}));
  EXPECT_EQ(logs, (std::vector<std::string>{"AsyncComponent RemoteConfig loaded",
                                            "AsyncComponent Ads loaded"}));
  EXPECT_TRUE(manager.AsyncComponentsToLoad().empty());
  EXPECT_EQ(manager.AsyncComponentsLoaded().size(), 3u);
}

TEST(AsyncManagerTest, RaisingBeforeSettingTheFlagStaysPending) {
  AsyncManager manager;
  Recorder recorder(manager);
  FakeComponent sloppy("AnalyticsManager");
  manager.AddAsyncComponent(sloppy);
  // The name is recorded, but the component stays pending because its flag is still false, so the
  // all-loaded event is not raised.
  sloppy.FinishLoading(false);
  EXPECT_FALSE(manager.AreAllComponentsLoaded());
  EXPECT_EQ(recorder.allLoaded, 0);
  EXPECT_EQ(recorder.loadedNames.size(), 1u) << "the component event is still raised";
}

TEST(AsyncManagerTest, DoubleRegistrationAndRemovalGoOneAtATime) {
  AsyncManager manager;
  FakeComponent analyzer("AnalyzerBridge");
  EXPECT_EQ(manager.GetAsyncComponent("AnalyzerBridge"), nullptr);
  manager.AddAsyncComponent(analyzer);
  // A second registration is not merged with the first: it adds another entry and another
  // subscription, and each removal below takes away one of both.
  manager.AddAsyncComponent(analyzer);
  EXPECT_EQ(manager.AsyncComponents().size(), 2u);
  EXPECT_EQ(analyzer.Subscribers(), 2u);

  manager.RemoveAsyncComponent(analyzer);
  EXPECT_EQ(manager.AsyncComponents().size(), 1u);
  EXPECT_EQ(manager.AsyncComponentsToLoad().size(), 1u);
  EXPECT_EQ(analyzer.Subscribers(), 1u);
  EXPECT_EQ(manager.GetAsyncComponent("AnalyzerBridge"), &analyzer);

  manager.RemoveAsyncComponent(analyzer);
  EXPECT_TRUE(manager.AsyncComponents().empty());
  EXPECT_EQ(analyzer.Subscribers(), 0u);
  // A manager with no components counts as fully loaded, as it did before anything was registered
  // in the first test.
  EXPECT_TRUE(manager.AreAllComponentsLoaded());
}

TEST(AsyncManagerTest, ReRegisteringMovesBackToPending) {
  AsyncManager manager;
  FakeComponent analyzer("AnalyzerBridge");
  manager.AddAsyncComponent(analyzer);
  analyzer.FinishLoading();
  manager.RemoveAsyncComponent(analyzer);
  // Cleared before the component is added again, because the manager files it by IsLoaded() at
  // registration; left true, it would go straight to the loaded list.
  analyzer.loaded = false;
  manager.AddAsyncComponent(analyzer);
  EXPECT_FALSE(manager.AreAllComponentsLoaded());
  analyzer.FinishLoading();
  EXPECT_TRUE(manager.AreAllComponentsLoaded());
}

TEST(AsyncManagerTest, LooksComponentsUpByName) {
  AsyncManager manager;
  FakeComponent ads("Ads");
  FakeComponent remote("RemoteConfig");
  manager.AddAsyncComponent(ads);
  manager.AddAsyncComponent(remote);
  // Each listed name must be registered, so one unknown name fails the whole list and the empty
  // list passes. Matching respects case: "ads" does not find "Ads".
  const struct {
    std::vector<std::string> names;
    bool added;
  } cases[] = {
      {{"Ads"}, true},
      {{"Ads", "RemoteConfig"}, true},
      {{"Ads", "SessionData"}, false},
      {{}, true},
      {{"ads"}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager.AreComponentsAdded(c.names), c.added) << ::testing::PrintToString(c.names);
  EXPECT_TRUE(manager.IsComponentAdded("RemoteConfig"));
  EXPECT_FALSE(manager.IsComponentAdded("remoteconfig"));
}

}  // namespace
}  // namespace sqg
