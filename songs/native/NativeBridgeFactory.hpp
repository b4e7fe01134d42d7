#pragma once

#include <filesystem>
#include <memory>

#include "songs/native/DesktopNativeBridge.hpp"

namespace sqg {

// Makes the one bridge of the run: the desktop bridge, with the settings of
// "native-bridge.json" in the persistent data folder (defaults when it is
// absent or does not read, with a log line) and TagLib's tag reader unless
// the devices bring one. The caller binds it as INativeBridge and injects it
// (BaseNativeBridge::Construct takes the save data).
class NativeBridgeFactory {
 public:
  static std::unique_ptr<BaseNativeBridge> Create(World& world,
                                                  const std::filesystem::path& persistentDataPath,
                                                  DesktopNativeBridge::Devices devices = {});
};

}  // namespace sqg
