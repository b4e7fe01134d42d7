#pragma once

namespace sqg::utilities {

// An object that a general pool can hand out again: Reset brings it back to
// the state of a fresh object.
class IPooleable {
 public:
  virtual ~IPooleable() = default;
  virtual void Reset() = 0;
};

}  // namespace sqg::utilities
