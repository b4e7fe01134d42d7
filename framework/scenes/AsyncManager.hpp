#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/scenes/IAsyncComponent.hpp"
#include "framework/scenes/IAsyncManager.hpp"

namespace sqg {

class World;

// Keeps every start-up component registered for the run and files each as
// pending or loaded. A component registered twice is listed twice and holds
// two loaded-handler subscriptions; each removal takes away one of each.
// The manager does not own the components; they unregister before they die.
class AsyncManager final : public IAsyncManager {
 public:
  using LogSink = std::function<void(const std::string&)>;

  explicit AsyncManager(LogSink log = {});
  // Bound as itself and as IAsyncManager.
  using Interfaces = di::InterfaceList<IAsyncManager>;
  // Writes to the engine's log unless a log sink was given.
  void Construct(World* world);
  using Injections = di::Inject<&AsyncManager::Construct>;
  ~AsyncManager() override;
  AsyncManager(const AsyncManager&) = delete;
  AsyncManager& operator=(const AsyncManager&) = delete;

  bool AreAllComponentsLoaded() const override;
  void AddAsyncComponent(IAsyncComponent& component) override;
  bool AreComponentsAdded(const std::vector<std::string>& names) const override;
  bool IsComponentAdded(const std::string& name) const override;
  void RemoveAsyncComponent(IAsyncComponent& component) override;

  // The first registered component with exactly this name, or null.
  IAsyncComponent* GetAsyncComponent(const std::string& name) const;
  // "Name (40%)" for every component still loading, in registration order:
  // what a screen that gave up waiting reports.
  std::string DescribePending() const;

  Event<>& OnAllComponentsLoaded() { return m_onAllComponentsLoaded; }
  Event<IAsyncComponent&>& OnComponentLoaded() { return m_onComponentLoaded; }

  const std::vector<IAsyncComponent*>& AsyncComponents() const { return m_asyncComponents; }
  const std::vector<IAsyncComponent*>& AsyncComponentsToLoad() const {
    return m_asyncComponentsToLoad;
  }
  const std::vector<IAsyncComponent*>& AsyncComponentsLoaded() const {
    return m_asyncComponentsLoaded;
  }

 private:
  void File(IAsyncComponent& component);
  void HandleLoaded(IAsyncComponent& component);

  std::vector<IAsyncComponent*> m_asyncComponents;
  std::vector<IAsyncComponent*> m_asyncComponentsToLoad;
  std::vector<IAsyncComponent*> m_asyncComponentsLoaded;
  Signal<> m_onAllComponentsLoaded;
  Signal<IAsyncComponent&> m_onComponentLoaded;
  LogSink m_log;
  // One entry per registration, so that a removal drops exactly one handler.
  std::vector<std::pair<IAsyncComponent*, Subscription>> m_subscriptions;
};

}  // namespace sqg
