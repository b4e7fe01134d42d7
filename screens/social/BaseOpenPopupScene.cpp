/*
 * Loads the popup scene additively and binds an events wrapper in its container, whose close
 * callback releases that scene.
 */
#include "screens/social/BaseOpenPopupScene.hpp"

#include "engine/di/DiContainer.hpp"
#include "framework/scenes/ContainerSceneLoader.hpp"
#include "framework/scenes/CustomScene.hpp"

namespace sqg::Actions::Buttons {

void BaseOpenPopupScene::Execute(ContainerSceneLoader& sceneLoader) {
  if (m_scene != nullptr) return;  // already open
  m_events = std::make_shared<Popup::PopupEventsWrapper>();
  m_events->OnClose = [this] { OnClosePopup(); };
  // The lambda shares ownership, so the wrapper exists when the container binds it.
  auto events = m_events;
  sceneLoader.LoadSceneAsync(
      m_sceneName, [this](std::shared_ptr<CustomScene> scene) { m_scene = std::move(scene); },
      LoadSceneMode::Additive,
      [events](di::DiContainer& container) { container.BindInstance(*events); });
}

void BaseOpenPopupScene::UnloadScene() {
  if (m_scene == nullptr) return;
  // Emptying m_scene before the release makes a repeated close return early.
  auto scene = std::move(m_scene);
  scene->Release();
}

}  // namespace sqg::Actions::Buttons
