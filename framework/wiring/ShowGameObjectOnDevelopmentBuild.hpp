#pragma once

#include "engine/core/Component.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

// Keeps its object only in development builds; its button hides it.
class ShowGameObjectOnDevelopmentBuild : public Component {
 public:
  void onClick() { GetGameObject().SetActive(false); }

 protected:
  void Awake() override { GetGameObject().SetActive(build::kDevelopmentBuild); }
};

}  // namespace sqg
