#pragma once

#include <memory>
#include <utility>

namespace sqg {

// Lets a component listen to events of other objects without unsubscribing.
// A scene unload destroys its objects in no fixed order, so a component must
// not touch another object's events in its OnDisable: it may already be gone.
// Instead the component keeps a token and wraps its handlers with Guard; a
// handler whose owner has been destroyed does nothing.
class AliveToken {
 public:
  template <class F>
  auto Guard(F handler) const {
    return [alive = std::weak_ptr<char>(m_alive), handler = std::move(handler)](auto&&... args) {
      if (!alive.expired()) handler(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<char> m_alive = std::make_shared<char>();
};

}  // namespace sqg
