#pragma once

#include "framework/wiring/Consts.hpp"

namespace sqg {

class Scene;

// Builds the store screen "Store": the coins, free coins for a video, back.
class StoreScene {
 public:
  static constexpr const char* kName = Consts::Scenes::Store;
  static void Build(Scene& scene);
};

}  // namespace sqg
