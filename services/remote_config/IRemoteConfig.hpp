#pragma once

#include <cstdint>
#include <string>

namespace sqg {

// Typed reads of the remote values, by key (RemoteValues).
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  virtual std::string GetStringValue(const std::string& key) const = 0;
  virtual bool GetBooleanValue(const std::string& key) const = 0;
  virtual std::int64_t GetLongValue(const std::string& key) const = 0;
};

}  // namespace sqg
