#pragma once

#include <cstddef>

namespace sqg {
class Component;
}

namespace sqg::di {

// The untyped face of a pool, handed to pooled items so that they can return
// themselves (OnSpawned(pool) ... pool.DespawnItem(*this)).
class IMemoryPool {
 public:
  virtual ~IMemoryPool() = default;
  virtual std::size_t NumTotal() const = 0;
  virtual std::size_t NumActive() const = 0;
  virtual std::size_t NumInactive() const = 0;
  // Throws std::logic_error when the item is not a spawned item of this pool.
  virtual void DespawnItem(Component& item) = 0;
};

// Implemented by pooled components: told when taken from and returned to a pool.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawned(IMemoryPool& pool) = 0;
  virtual void OnDespawned() = 0;
};

}  // namespace sqg::di
