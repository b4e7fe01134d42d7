#pragma once

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sqg {

class ComponentExtension {
 public:
  // Starts on the component a routine that waits `time` seconds of game
  // time, then calls `callback` if set; stop it with the returned handle.
  static RoutineHandle WaitTimeCoroutine(Component& component, double time,
                                         std::function<void()> callback) {
    return component.StartCoroutine(Co_WaitTime(time, std::move(callback)));
  }

 private:
  static Routine Co_WaitTime(double time, std::function<void()> callback) {
    co_await WaitForSeconds(time);
    if (callback) callback();
  }
};

}  // namespace sqg
