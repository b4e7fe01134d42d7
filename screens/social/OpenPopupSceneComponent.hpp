#pragma once

#include <memory>

#include "framework/wiring/BaseComponent.hpp"
#include "services/rewards/AliveToken.hpp"
#include "engine/di/DiContainer.hpp"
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
  explicit OpenPopupSceneComponent(std::unique_ptr<BaseOpenPopupScene> action) : m_action(std::move(action)) {}

  ui::Button* button = nullptr;

  void Construct(ContainerSceneLoader* customSceneLoader) { m_sceneLoader = customSceneLoader; }
  using Injections = di::Inject<&BaseComponent::Construct, &OpenPopupSceneComponent::Construct>;

  void OnClick();
  BaseOpenPopupScene* Action() const { return m_action.get(); }

 protected:
  void Awake() override;

 private:
  std::unique_ptr<BaseOpenPopupScene> m_action;
  ContainerSceneLoader* m_sceneLoader = nullptr;
  // The button may be on another object: listened to through a guarded
  // handler that acts only while this component is enabled.
  AliveToken m_token;
};

}  // namespace sqg::Actions::Buttons
