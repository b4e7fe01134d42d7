/*
 * Updates the object's own state first, then lets the world act on it.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/World.hpp"

namespace sqg {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : m_world(&world), m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  const Transform* parent = m_transform.Parent();
  // A root counts as having an active parent; under an inactive one, the object stays inactive
  // despite m_activeSelf.
  m_world->RefreshActivation(*this,
                             parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  // Taken before the move, which empties the pointer.
  Component& added = *component;
  m_components.push_back(std::move(component));
  m_world->OnAttached(added);
}

}  // namespace sqg
