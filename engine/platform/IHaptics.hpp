#pragma once

#include <cstdint>

namespace sqg {

// The machine's vibration motor, where it has one (a game controller with
// rumble on the desktop).
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // Vibrates for `millis` at `amplitude` (1..255). Returns -1 when no device
  // can vibrate, 0 otherwise.
  virtual int Vibrate(std::int64_t millis, int amplitude) = 0;
};

}  // namespace sqg
