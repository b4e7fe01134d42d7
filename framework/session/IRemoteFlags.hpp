#pragma once

#include <string>

namespace sqg {

// The part of the remote configuration the session needs: whether the
// values have arrived, and a boolean value by key.
class IRemoteFlags {
 public:
  virtual ~IRemoteFlags() = default;
  virtual bool IsLoaded() const = 0;
  virtual bool GetBool(const std::string& key) const = 0;
};

}  // namespace sqg
