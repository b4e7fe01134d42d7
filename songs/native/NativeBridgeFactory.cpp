/*
 * Builds the desktop bridge from the stored settings and the given devices, filling in a tag
 * reader when there is none.
 */
#include "songs/native/NativeBridgeFactory.hpp"

#include <stdexcept>

#include "engine/audio/TagReader.hpp"
#include "engine/core/World.hpp"

namespace sqg {

std::unique_ptr<BaseNativeBridge> NativeBridgeFactory::Create(
    World& world, const std::filesystem::path& persistentDataPath,
    DesktopNativeBridge::Devices devices) {
  NativeBridgeSettings settings;
  try {
    // If Load throws, the assignment does not happen and `settings` keeps its default values.
    // Other exception types than runtime_error pass on to the caller.
    settings = NativeBridgeSettings::Load(persistentDataPath / NativeBridgeSettings::kFileName);
  } catch (const std::runtime_error& e) {
    // A broken settings file must not keep the game from starting.
    world.GetLog().Warning(std::string(e.what()) + "; using the default bridge settings");
  }
  if (devices.tagReader == nullptr) devices.tagReader = std::make_unique<TagReader>();
  return std::make_unique<DesktopNativeBridge>(world, persistentDataPath, std::move(settings),
                                               std::move(devices));
}

}  // namespace sqg
