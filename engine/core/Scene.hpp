#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace sqg {

class World;

// A loaded scene: a name and the objects that belong to it, in creation
// order. Made by the SceneManager from a registered builder; objects made in
// it are destroyed with it unless moved to the kept-objects scene
// (World::DontDestroyOnLoad).
class Scene {
 public:
  Scene(World& world, std::string name, int handle)
      : m_world(&world), m_name(std::move(name)), m_handle(handle) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return m_name; }
  // Unique per loaded scene instance (the same scene may be loaded twice).
  int Handle() const { return m_handle; }
  bool IsLoaded() const { return m_loaded; }
  World& GetWorld() const { return *m_world; }

  // A new root object of this scene, active.
  GameObject& CreateGameObject(std::string name);
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t RootCount() const;
  std::size_t ObjectCount() const { return m_objects.size(); }

  // Searches every object of the scene, in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& go : m_objects) {
      if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& go : m_objects) {
      if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      for (auto* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // The first active object with this name.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;

 private:
  friend class World;
  friend class SceneManager;
  friend class Transform;

  World* m_world;
  std::string m_name;
  int m_handle;
  bool m_loaded = false;
  std::vector<std::unique_ptr<GameObject>> m_objects;
};

}  // namespace sqg
