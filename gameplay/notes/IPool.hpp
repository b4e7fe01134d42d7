#pragma once

#include <memory>
#include <typeindex>

namespace sqg::utilities {

// A pool that takes back objects whose type is known only at run time.
class IPool {
 public:
  virtual ~IPool() = default;
  // Throws std::bad_cast when `object` is not of the pool's type.
  virtual void free(std::shared_ptr<void> object, std::type_index type) = 0;
};

}  // namespace sqg::utilities
