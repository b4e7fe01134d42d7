#pragma once

namespace sqg {
class IBaseObject;
}

namespace sqg::Actions::Buttons {

// What a generic button does when clicked; chosen per button in the scene.
// The context gives the shared services.
class IActionButton {
 public:
  virtual ~IActionButton() = default;
  virtual void Execute(IBaseObject& context) = 0;
};

}  // namespace sqg::Actions::Buttons
