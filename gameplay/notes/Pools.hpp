/*
 * Keeps one shared pool per C++ type in a single static map, so callers can return objects without
 * holding a pool themselves. Asking for a pool creates and registers it on first use, so a custom
 * pool has to be set before anything asks for that type. A returned object finds its pool through
 * its type and reaches it by the type-erased interface.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/di/TypeName.hpp"
#include "gameplay/notes/Pool.hpp"

namespace sqg::utilities {

// The process-wide registry of general pools, one per type.
class Pools {
 public:
  template <class T>
  static void set(std::shared_ptr<Pool<T>> pool) {
    auto& registry = Registry();
    const std::type_index key(typeid(T));
    if (registry.count(key) != 0) {
      throw std::invalid_argument("Pool with type " + di::TypeName<T>() + " already registered.");
    }
    registry.emplace(key, std::move(pool));
  }

  template <class T>
  static std::shared_ptr<Pool<T>> get() {
    auto& registry = Registry();
    const std::type_index key(typeid(T));
    if (auto it = registry.find(key); it != registry.end())
      return std::static_pointer_cast<Pool<T>>(it->second);
    auto pool = std::make_shared<Pool<T>>();
    registry.emplace(key, pool);
    return pool;
  }

  // Hands the object to the pool of its run-time type; nothing when there is none.
  template <class T>
  static void free(std::shared_ptr<T> value) {
    if (!value) throw std::invalid_argument("Object cannot be null.");
    // For a polymorphic T this is the derived class, so an object held through a base pointer goes
    // to the derived type's pool.
    const std::type_index type(typeid(*value));
    auto& registry = Registry();
    if (auto it = registry.find(type); it != registry.end()) {
      it->second->free(std::static_pointer_cast<void>(std::move(value)), type);
    }
  }

  template <class T>
  static void freeAll(const std::vector<std::shared_ptr<T>>* values) {
    if (values == nullptr) throw std::invalid_argument("Cannot free null list of Objects.");
    // A null entry throws from free, after the entries before it have already been handed back.
    for (const auto& value : *values) free(value);
  }

  // Forgets every registered pool (tests).
  static void Clear() { Registry().clear(); }

 private:
  static std::map<std::type_index, std::shared_ptr<IPool>>& Registry() {
    static std::map<std::type_index, std::shared_ptr<IPool>> registry;
    return registry;
  }
};

}  // namespace sqg::utilities
