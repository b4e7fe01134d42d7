#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/di/Installer.hpp"

namespace sqg::di {

class DiContainer;

// Marks a scene as having its own container and lists its installers. A
// scene builder adds one to an object of the scene:
//
//   world.Scenes().RegisterScene("Menu", [](Scene& scene) {
//     auto& context = scene.CreateGameObject("SceneContext").AddComponent<di::SceneContext>();
//     context.AddInstaller<MenuInstaller>();
//     ...  // the scene's authored objects; their components are injected before Awake
//   });
//
// The ProjectContext makes the container when the scene activates; its parent
// is the scene context marked SetParentOfLaterScenes (the framework scene),
// or the project container.
class SceneContext : public Component {
 public:
  template <class T, class... Args>
  T& AddInstaller(Args&&... args) {
    static_assert(std::is_base_of_v<Installer, T>, "AddInstaller needs an Installer");
    auto installer = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *installer;
    m_installers.push_back(std::move(installer));
    return ref;
  }
  const std::vector<std::unique_ptr<Installer>>& Installers() const { return m_installers; }

  // Scenes that activate later get this scene's container as their parent.
  void SetParentOfLaterScenes(bool parent) { m_parentOfLaterScenes = parent; }
  bool IsParentOfLaterScenes() const { return m_parentOfLaterScenes; }

  // The scene's container, once the scene activated (nullptr before).
  DiContainer* Container() const { return m_container; }
  void SetContainer(DiContainer* container) { m_container = container; }

 private:
  std::vector<std::unique_ptr<Installer>> m_installers;
  DiContainer* m_container = nullptr;
  bool m_parentOfLaterScenes = false;
};

}  // namespace sqg::di
