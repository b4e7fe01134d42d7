#pragma once

#include <memory>

#include "screens/social/ActionButtonComponent.hpp"
#include "screens/social/BaseOpenScene.hpp"

namespace sqg::Actions::Buttons {

// A button that opens a screen.
class OpenSceneComponent final : public ActionButtonComponent {
 public:
  explicit OpenSceneComponent(std::unique_ptr<BaseOpenScene> action)
      : ActionButtonComponent(std::move(action)) {}
};

}  // namespace sqg::Actions::Buttons
