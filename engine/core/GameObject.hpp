#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace sqg {

class Scene;
class World;

namespace detail {
// The component's injection list, when its type declares one
// (`using Injections = di::Inject<&Base::Construct, &Derived::Construct>;`).
template <class T>
Component::Injector InjectorFor() {
  if constexpr (requires { typename T::Injections; }) {
    return &T::Injections::template ApplyTo<T>;
  } else {
    return nullptr;
  }
}
}  // namespace detail

// An object of a scene: a name, a tag, a layer, an active flag, a Transform
// and its components. Made by Scene::CreateGameObject, World::CreateGameObject
// or World::Instantiate; owned by its scene; destroyed with World::Destroy.
class GameObject {
 public:
  GameObject(World& world, Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }

  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const { return m_activeInHierarchy; }
  // Activation changes run OnEnable/OnDisable (and a first Awake) on the
  // components of this object and of its descendants at once.
  void SetActive(bool active);

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }
  Scene& GetScene() const { return *m_scene; }
  World& GetWorld() const { return *m_world; }
  // True from the Destroy request on.
  bool IsDestroyed() const { return m_destroyed; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    component->m_gameObject = this;
    component->m_injector = detail::InjectorFor<T>();
    Attach(std::move(component));
    return ref;
  }

  // The first component of type T (or derived from T) on this object.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_components) {
      if (c->m_destroyed) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : m_transform.Children()) {
      if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &m_transform; t != nullptr; t = t->Parent()) {
      if (auto* found = t->GetGameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // Another object entered this object's trigger area: every active and
  // enabled component of this object gets OnTriggerEnter(other).
  void SendTriggerEnter(GameObject& other) {
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->SendTriggerEnter(other);
  }

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : m_transform.Children())
      child->GetGameObject().CollectInChildren(out, includeInactive);
  }

  World* m_world;
  Scene* m_scene;
  std::string m_name;
  std::string m_tag = "Untagged";
  Transform m_transform;
  std::vector<std::unique_ptr<Component>> m_components;
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_underConstruction = false;  // built by a scene builder or template, not yet awake
  bool m_destroyed = false;
};

template <class T>
T* Component::GetComponent() const {
  return m_gameObject->GetComponent<T>();
}

}  // namespace sqg
