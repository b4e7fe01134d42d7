/*
 * Switches a list of game objects on or off in list order with a single call.
 */
#pragma once

#include <span>

#include "engine/core/GameObject.hpp"

namespace sqg {

class GameObjectExtension {
 public:
  // Null entries are skipped.
  static void SetActiveAll(std::span<GameObject* const> objects, bool active) {
    for (GameObject* go : objects) {
      if (go != nullptr) go->SetActive(active);
    }
  }
};

}  // namespace sqg
