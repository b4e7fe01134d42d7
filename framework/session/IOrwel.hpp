#pragma once

#include "framework/save/DateTicks.hpp"

namespace sqg {

// Diagnostics of the session counters.
class IOrwel {
 public:
  virtual ~IOrwel() = default;
  // Time since the last counted session.
  virtual TimeSpan CurrentSessionTime() const = 0;
  virtual void LogMetrics() = 0;
};

}  // namespace sqg
