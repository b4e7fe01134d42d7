#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IMemoryPool.hpp"

namespace sqg::di {

// How a pool makes its items.
struct MemoryPoolSettings {
  Prefab prefab;                // each item is the T component of a copy of this template
  Transform* parent = nullptr;  // items are made under it (nullptr: roots of the container's scene)
  std::size_t initialSize = 0;  // made when the pool is made
};

// A pool of components made from a template. Spawn activates a free item (or
// makes a new one when none is free) and calls its OnSpawned(pool); Despawn
// calls OnDespawned and deactivates it. Items are made inactive, so their
// Awake runs on first spawn; they are never destroyed by the pool.
//
//   container.BindMemoryPool<NoteBaseScript>({normalNotePrefab, &notesContainer, 50});
//   void Construct(std::vector<di::MemoryPool<NoteBaseScript>*> pools);
template <class T>
class MemoryPool : public IMemoryPool {
 public:
  MemoryPool(DiContainer& container, MemoryPoolSettings settings)
      : m_container(container), m_settings(std::move(settings)) {
    m_free.reserve(m_settings.initialSize);
    for (std::size_t i = 0; i < m_settings.initialSize; ++i) m_free.push_back(&MakeItem());
  }

  T& Spawn() {
    T* item = nullptr;
    if (m_free.empty()) {
      item = &MakeItem();
    } else {
      item = m_free.back();
      m_free.pop_back();
    }
    m_active.insert(item);
    item->GetGameObject().SetActive(true);
    if (auto* poolable = dynamic_cast<IPoolable*>(item)) poolable->OnSpawned(*this);
    return *item;
  }

  // Throws std::logic_error for an item that is not spawned from this pool.
  void Despawn(T& item) {
    auto it = m_active.find(&item);
    if (it == m_active.end())
      throw std::logic_error("Item returned to a pool it was not spawned from: " +
                             item.GetGameObject().Name());
    m_active.erase(it);
    if (auto* poolable = dynamic_cast<IPoolable*>(&item)) poolable->OnDespawned();
    item.GetGameObject().SetActive(false);
    m_free.push_back(&item);
  }

  void DespawnItem(Component& item) override {
    auto* typed = dynamic_cast<T*>(&item);
    if (typed == nullptr)
      throw std::logic_error("Item of another type returned to a pool: " +
                             item.GetGameObject().Name());
    Despawn(*typed);
  }

  std::size_t NumTotal() const override { return m_active.size() + m_free.size(); }
  std::size_t NumActive() const override { return m_active.size(); }
  std::size_t NumInactive() const override { return m_free.size(); }
  const MemoryPoolSettings& Settings() const { return m_settings; }

 private:
  T& MakeItem() {
    GameObject& root =
        m_container.InstantiatePrefab(m_settings.prefab, m_settings.parent, /*active=*/false);
    T* item = root.GetComponentInChildren<T>(true);
    if (item == nullptr)
      throw ResolveError("Template " + m_settings.prefab.Name() + " has no " + TypeName<T>());
    return *item;
  }

  DiContainer& m_container;
  MemoryPoolSettings m_settings;
  std::vector<T*> m_free;
  // A set: thousands of items (a long chain's notes) go back in one frame.
  std::unordered_set<T*> m_active;
};

template <class T>
auto DiContainer::BindMemoryPool(MemoryPoolSettings settings) {
  return Bind<MemoryPool<T>>()
      .FromMethod([settings = std::move(settings)](DiContainer& c) {
        return std::make_unique<MemoryPool<T>>(c, settings);
      })
      .AsSingle()
      .NonLazy();
}

}  // namespace sqg::di
