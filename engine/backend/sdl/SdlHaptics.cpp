/*
 * Plays rumble on one SDL device, which Vibrate has OpenDevice find on first use and then keeps
 * open until destruction. At most one of m_haptic and m_controller is set, and which one decides
 * the SDL call that plays the effect. A failed start of the SDL subsystems, no rumbling device or
 * a refused effect all come back as -1.
 */
#include "engine/backend/sdl/SdlHaptics.hpp"

#include <SDL.h>

#include <algorithm>

namespace sqg {

namespace {
constexpr int kMaxAmplitude = 255;
}

SdlHaptics::SdlHaptics() {
  m_initialized = SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
}

SdlHaptics::~SdlHaptics() {
  // The device has to be closed while its subsystem is still running.
  CloseDevice();
  if (m_initialized) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

bool SdlHaptics::OpenDevice() {
  if (m_haptic != nullptr || m_controller != nullptr) return true;
  if (!m_initialized) return false;
  for (int i = 0; i < SDL_NumHaptics() && m_haptic == nullptr; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic == nullptr) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      m_haptic = haptic;
    } else {
      SDL_HapticClose(haptic);
    }
  }
  for (int i = 0; i < SDL_NumJoysticks() && m_haptic == nullptr && m_controller == nullptr; ++i) {
    if (SDL_IsGameController(i) != SDL_TRUE) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller == nullptr) continue;
    if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
      m_controller = controller;
    } else {
      SDL_GameControllerClose(controller);
    }
  }
  return m_haptic != nullptr || m_controller != nullptr;
}

void SdlHaptics::CloseDevice() {
  if (m_haptic != nullptr) SDL_HapticClose(m_haptic);
  if (m_controller != nullptr) SDL_GameControllerClose(m_controller);
  m_haptic = nullptr;
  m_controller = nullptr;
}

int SdlHaptics::Vibrate(std::int64_t millis, int amplitude) {
  if (!OpenDevice()) return -1;
  // Amplitude 0 or below still gives the weakest rumble, 1/255, and 255 or more gives 1.0.
  const float strength =
      static_cast<float>(std::clamp(amplitude, 1, kMaxAmplitude)) / kMaxAmplitude;
  // Clamped before the cast, since a negative time would wrap to a huge unsigned one.
  const auto duration = static_cast<Uint32>(std::clamp<std::int64_t>(millis, 0, 10000));
  if (m_haptic != nullptr) return SDL_HapticRumblePlay(m_haptic, strength, duration) == 0 ? 0 : -1;
  const auto level = static_cast<Uint16>(strength * 0xFFFF);
  return SDL_GameControllerRumble(m_controller, level, level, duration) == 0 ? 0 : -1;
}

}  // namespace sqg
