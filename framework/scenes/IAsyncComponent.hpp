#pragma once

#include <string>

#include "engine/core/Event.hpp"

namespace sqg {

class IAsyncManager;

// A service that needs time before it is usable. It registers with the
// start-up manager and, once done, sets IsLoaded first and then raises
// OnLoaded with itself (raising first would leave it filed as pending).
class IAsyncComponent {
 public:
  virtual ~IAsyncComponent() = default;

  virtual bool IsLoaded() const = 0;
  // Fixed and unique among components; used for look-ups.
  virtual std::string Name() const = 0;
  // 0..1; only components whose progress is shown report a real value.
  virtual float Progress() const { return 0.0f; }
  virtual Event<IAsyncComponent&>& OnLoaded() = 0;
  virtual void AddMeToTheManager(IAsyncManager& asyncManager) = 0;
};

}  // namespace sqg
