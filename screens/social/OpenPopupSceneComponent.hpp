/*
 * Joins a button to a popup action that the component owns. The button has to be set before Awake,
 * which subscribes to it. Injection supplies the loader that each click hands to the action.
 */
#pragma once

#include <memory>

#include "engine/di/DiContainer.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "screens/social/BaseOpenPopupScene.hpp"

namespace sqg {
class ContainerSceneLoader;
namespace ui {
class Button;
}
}  // namespace sqg

namespace sqg::Actions::Buttons {

// A button that opens a popup scene through the popup-scene loader.
class OpenPopupSceneComponent final : public BaseComponent {
 public:
  explicit OpenPopupSceneComponent(std::unique_ptr<BaseOpenPopupScene> action)
      : m_action(std::move(action)) {}

  ui::Button* button = nullptr;

  void Construct(ContainerSceneLoader* customSceneLoader) { m_sceneLoader = customSceneLoader; }
  using Injections = di::Inject<&BaseComponent::Construct, &OpenPopupSceneComponent::Construct>;

  void OnClick();
  // The component keeps ownership, so the pointer must not outlive it.
  BaseOpenPopupScene* Action() const { return m_action.get(); }

 protected:
  void Awake() override;

 private:
  std::unique_ptr<BaseOpenPopupScene> m_action;
  // Null when no loader was injected.
  ContainerSceneLoader* m_sceneLoader = nullptr;
};

}  // namespace sqg::Actions::Buttons
