#pragma once

#include <cstdint>

#include "engine/platform/IHaptics.hpp"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace sqg {

// Vibration through SDL: the first haptic device with rumble, else the first
// game controller that rumbles. Devices are looked for at each call until one
// is found, so a controller plugged in later is used.
class SdlHaptics final : public IHaptics {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  int Vibrate(std::int64_t millis, int amplitude) override;

 private:
  bool OpenDevice();
  void CloseDevice();

  bool m_initialized = false;
  _SDL_Haptic* m_haptic = nullptr;
  _SDL_GameController* m_controller = nullptr;
};

}  // namespace sqg
