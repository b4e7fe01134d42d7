#pragma once

#include <functional>
#include <string>

namespace sqg {

// Where the ads classes write: the engine's ordinary and error logs.
struct AdsLog {
  std::function<void(const std::string&)> info;
  std::function<void(const std::string&)> error;

  void Info(const std::string& message) const {
    if (info) info(message);
  }
  void Error(const std::string& message) const {
    if (error) error(message);
  }
};

}  // namespace sqg
