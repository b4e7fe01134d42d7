#pragma once

#include <string>
#include <vector>

namespace sqg {

class IAsyncComponent;

// The start-up contract seen by components and by the screens that wait.
class IAsyncManager {
 public:
  virtual ~IAsyncManager() = default;

  // True when no registered component is waiting to load (also when none is).
  virtual bool AreAllComponentsLoaded() const = 0;
  virtual void AddAsyncComponent(IAsyncComponent& component) = 0;
  // True when the number of registered components whose name is among names
  // equals the number of names.
  virtual bool AreComponentsAdded(const std::vector<std::string>& names) const = 0;
  virtual bool IsComponentAdded(const std::string& name) const = 0;
  virtual void RemoveAsyncComponent(IAsyncComponent& component) = 0;
};

}  // namespace sqg
