#pragma once

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/Installer.hpp"

namespace sqg {
class Scene;
class World;
}  // namespace sqg

namespace sqg::di {

// Settings for the next scene that activates (given by a scene loader, used once).
struct NextSceneSettings {
  // Parent containers; empty: the default parent.
  std::vector<DiContainer*> parents;
  bool noParent = false;                                // only the project container above
  std::function<void(DiContainer&)> extraBindings;      // before the scene's installers
  std::function<void(DiContainer&)> extraBindingsLate;  // after them
};

// The project-level container and the owner of every scene container of one
// World. Made by the composition root before the first scene:
//
//   di::ProjectContext project(world);
//   project.AddInstaller<ProjectInstaller>();
//   project.Install();          // bindings, injections, NonLazy, Initialize
//   world.Scenes().LoadSceneAsync("SplashInner");
//
// When a scene with a SceneContext activates: its container is made (parent:
// the next-scene settings, else the default parent), extra bindings, the
// scene's installers and late extra bindings run, queued objects are
// injected, NonLazy bindings made, every component of the scene injected;
// then the objects awake and the container's Initialize hooks run. The
// container is freed after its scene unloaded.
class ProjectContext {
 public:
  explicit ProjectContext(World& world);
  // Shuts the world down first, so that no component outlives the services.
  ~ProjectContext();
  ProjectContext(const ProjectContext&) = delete;
  ProjectContext& operator=(const ProjectContext&) = delete;

  template <class T, class... Args>
  T& AddInstaller(Args&&... args) {
    static_assert(std::is_base_of_v<Installer, T>, "AddInstaller needs an Installer");
    auto installer = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *installer;
    m_installers.push_back(std::move(installer));
    return ref;
  }
  // Runs the project installers in order, resolves and initialises.
  void Install();

  DiContainer& Container() { return m_container; }
  // The container of a loaded scene, or nullptr when it has none.
  DiContainer* ContainerOf(const Scene& scene) const;
  std::size_t SceneContainerCount() const { return m_sceneContainers.size(); }
  // The parent of later scene containers: the marked scene's, else the project's.
  DiContainer& DefaultSceneParent();
  void SetNextSceneSettings(NextSceneSettings settings) {
    m_next = std::move(settings);
    m_hasNext = true;
  }

 private:
  void OnSceneObjectsCreated(Scene& scene);
  void OnSceneObjectsAwoken(Scene& scene);
  void OnSceneUnloaded(Scene& scene);

  World& m_world;
  DiContainer m_container;
  std::vector<std::unique_ptr<Installer>> m_installers;
  std::map<int, std::unique_ptr<DiContainer>> m_sceneContainers;  // by scene handle
  std::vector<std::unique_ptr<DiContainer>> m_retired;            // of scenes unloaded this frame
  DiContainer* m_defaultParent = nullptr;
  int m_defaultParentScene = 0;
  NextSceneSettings m_next;
  bool m_hasNext = false;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace sqg::di
