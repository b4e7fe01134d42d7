/*
 * Owns a scene's objects in one list and answers searches by walking it from the front, skipping
 * destroyed objects. Find and FindWithTag also skip inactive objects and return the first match,
 * or null.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/World.hpp"

namespace sqg {

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name) {
  // Each object has its own heap allocation, so the returned reference stays valid when the list
  // grows.
  m_objects.push_back(std::make_unique<GameObject>(*m_world, *this, std::move(name)));
  GameObject& made = *m_objects.back();
  m_world->RegisterCreated(made);
  return made;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& go : m_objects) {
    if (go->GetTransform().Parent() == nullptr && !go->IsDestroyed()) roots.push_back(go.get());
  }
  return roots;
}

std::size_t Scene::RootCount() const {
  return GetRootGameObjects().size();
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& go : m_objects) {
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->Name() == name) return go.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& go : m_objects) {
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->CompareTag(tag)) return go.get();
  }
  return nullptr;
}

}  // namespace sqg
