#pragma once

#include <memory>
#include <stack>
#include <type_traits>
#include <typeinfo>

#include "gameplay/notes/IPool.hpp"
#include "gameplay/notes/IPooleable.hpp"

namespace sqg::utilities {

// A small general pool of default-constructed objects, filled with
// `startingSize` objects at creation and growing when it runs dry. Part of
// the general pooling kit; the play scene pools its notes in the container's memory pools.
template <class T>
class Pool : public IPool {
 public:
  static constexpr int startingSize = 32;

  Pool() {
    for (int i = 0; i < startingSize; ++i) pool.push(std::make_shared<T>());
  }

  virtual std::shared_ptr<T> get() {
    if (pool.empty()) return std::make_shared<T>();
    auto object = pool.top();
    pool.pop();
    return object;
  }
  std::shared_ptr<T> obtain() { return get(); }

  void free(std::shared_ptr<T> object) {
    if constexpr (std::is_base_of_v<IPooleable, T>) object->Reset();
    pool.push(std::move(object));
  }
  void free(std::shared_ptr<void> object, std::type_index type) override {
    if (type != std::type_index(typeid(T))) throw std::bad_cast();
    free(std::static_pointer_cast<T>(std::move(object)));
  }

  std::size_t FreeCount() const { return pool.size(); }

 private:
  std::stack<std::shared_ptr<T>> pool;
};

}  // namespace sqg::utilities
