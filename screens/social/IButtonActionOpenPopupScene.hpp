#pragma once

#include <memory>

namespace sqg {
class ContainerSceneLoader;
class CustomScene;
}  // namespace sqg

namespace sqg::Actions::Buttons {

// Opens a popup that lives in a scene of its own.
class IButtonActionOpenPopupScene {
 public:
  virtual ~IButtonActionOpenPopupScene() = default;
  // The loaded popup scene, or null before it loaded and after it closed.
  virtual std::shared_ptr<CustomScene> Scene() const = 0;
  virtual void Execute(ContainerSceneLoader& sceneLoader) = 0;
};

}  // namespace sqg::Actions::Buttons
