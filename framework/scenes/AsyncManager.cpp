/*
 * Tracks which registered components have finished loading and signals when none is pending. A
 * registration enters the full list and, through File, either the pending or the loaded list. The
 * component's loaded event later runs File again to move it across, and then the manager's own
 * events are raised.
 */
#include "framework/scenes/AsyncManager.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace sqg {
namespace {

// Erases only the first match and does nothing when there is none, so duplicates go one at a time
// and callers need not check.
void RemoveOne(std::vector<IAsyncComponent*>& list, IAsyncComponent* component) {
  const auto it = std::find(list.begin(), list.end(), component);
  if (it != list.end()) list.erase(it);
}

}  // namespace

AsyncManager::AsyncManager(LogSink log) : m_log(std::move(log)) {}

AsyncManager::~AsyncManager() = default;

void AsyncManager::Construct(World* world) {
  // A sink given to the constructor wins. The lambda keeps the bare world pointer, so the world
  // must outlive its use.
  if (!m_log && world != nullptr)
    m_log = [world](const std::string& line) { world->GetLog().Info(line); };
}

bool AsyncManager::AreAllComponentsLoaded() const {
  return m_asyncComponentsToLoad.empty();
}

void AsyncManager::AddAsyncComponent(IAsyncComponent& component) {
  m_subscriptions.emplace_back(
      &component,
      component.OnLoaded().Subscribe([this](IAsyncComponent& loaded) { HandleLoaded(loaded); }));
  m_asyncComponents.push_back(&component);
  // A component that has already loaded goes straight to the loaded list, without a log line or
  // event from the manager.
  File(component);
}

bool AsyncManager::AreComponentsAdded(const std::vector<std::string>& names) const {
  const auto found =
      std::count_if(m_asyncComponents.begin(), m_asyncComponents.end(), [&](IAsyncComponent* c) {
        return std::find(names.begin(), names.end(), c->Name()) != names.end();
      });
  return static_cast<std::size_t>(found) == names.size();
}

bool AsyncManager::IsComponentAdded(const std::string& name) const {
  return GetAsyncComponent(name) != nullptr;
}

void AsyncManager::RemoveAsyncComponent(IAsyncComponent& component) {
  const auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                               [&](const auto& entry) { return entry.first == &component; });
  if (it != m_subscriptions.end()) m_subscriptions.erase(it);
  RemoveOne(m_asyncComponents, &component);
  RemoveOne(m_asyncComponentsToLoad, &component);
  RemoveOne(m_asyncComponentsLoaded, &component);
}

std::string AsyncManager::DescribePending() const {
  std::string text;
  for (const IAsyncComponent* component : m_asyncComponentsToLoad) {
    if (!text.empty()) text += ", ";
    // The cast drops the fraction, so a progress of 0.456 is shown as 45%.
    text += component->Name() + " (" +
            std::to_string(static_cast<int>(component->Progress() * 100.0F)) + "%)";
  }
  return text;
}

IAsyncComponent* AsyncManager::GetAsyncComponent(const std::string& name) const {
  const auto it = std::find_if(m_asyncComponents.begin(), m_asyncComponents.end(),
                               [&](IAsyncComponent* c) { return c->Name() == name; });
  return it == m_asyncComponents.end() ? nullptr : *it;
}

// Moves one entry per call. A component registered twice has two handlers, so its loaded event
// runs this twice and moves both entries.
void AsyncManager::File(IAsyncComponent& component) {
  if (component.IsLoaded()) {
    RemoveOne(m_asyncComponentsToLoad, &component);
    m_asyncComponentsLoaded.push_back(&component);
  } else {
    RemoveOne(m_asyncComponentsLoaded, &component);
    m_asyncComponentsToLoad.push_back(&component);
  }
}

void AsyncManager::HandleLoaded(IAsyncComponent& component) {
  if (m_log) m_log("AsyncComponent " + component.Name() + " loaded");
  // Filing comes before the events, so their listeners already see the updated lists.
  File(component);
  m_onComponentLoaded.Raise(component);
  // This can be raised more than once: a component registered later and then loaded empties the
  // pending list again.
  if (AreAllComponentsLoaded()) m_onAllComponentsLoaded.Raise();
}

}  // namespace sqg
