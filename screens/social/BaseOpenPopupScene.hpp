#pragma once

#include <memory>
#include <string>

#include "framework/popups/Popup.hpp"
#include "screens/social/IButtonActionOpenPopupScene.hpp"

namespace sqg::Actions::Buttons {

// Loads a popup scene beside the screen. The popup in it receives an events
// wrapper whose close releases the scene again.
class BaseOpenPopupScene : public IButtonActionOpenPopupScene {
 public:
  BaseOpenPopupScene() = default;
  BaseOpenPopupScene(std::string sceneName, std::string popupId)
      : m_sceneName(std::move(sceneName)), m_popupId(std::move(popupId)) {}

  std::shared_ptr<CustomScene> Scene() const override { return m_scene; }
  void Execute(ContainerSceneLoader& sceneLoader) override;
  void OnClosePopup() { UnloadScene(); }
  void UnloadScene();
  const std::string& SceneName() const { return m_sceneName; }

 protected:
  std::string m_sceneName;
  std::string m_popupId;

 private:
  std::shared_ptr<CustomScene> m_scene;
  // Kept here so that the popup's container can hand it out by reference.
  std::shared_ptr<Popup::PopupEventsWrapper> m_events;
};

}  // namespace sqg::Actions::Buttons
