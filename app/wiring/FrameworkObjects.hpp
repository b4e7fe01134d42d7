#pragma once

#include <string>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/di/DiContainer.hpp"
#include "framework/wiring/Consts.hpp"

namespace sqg {

// Objects "made from a template" while the framework scene installs: they
// exist before anything is resolved, so services that need each other (the
// session and the remote configuration, the save data and the shared
// services) can be injected in any order. The scene injects its root
// objects after the installers, before anything awakes.
class FrameworkObjects {
 public:
  static constexpr const char* kScene = Consts::Scenes::FrameworkScene;

  template <class T, class... Args>
  static T& Add(di::DiContainer& container, std::string name, Args&&... args) {
    World& world = container.GetWorld();
    Scene* scene = world.Scenes().GetSceneByName(kScene);
    GameObject& object = scene != nullptr ? scene->CreateGameObject(std::move(name))
                                          : world.CreateGameObject(std::move(name));
    T& component = object.AddComponent<T>(std::forward<Args>(args)...);
    container.QueueForInject(component);
    return component;
  }
};

}  // namespace sqg
