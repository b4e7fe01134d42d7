#pragma once

#include "engine/di/Installer.hpp"

namespace sqg {

namespace di {
class DiContainer;
}

// Binds the run's bridge (NativeBridgeFactory::Create) as BaseNativeBridge,
// INativeBridge and IMp3CopyBridge (the music loader's copy step), and
// registers it for NativeUtils. The bridge is made on first use and injected
// with the save data. With a window it vibrates through SDL haptics and draws
// its toasts and file browser; headless runs log toasts and never vibrate.
class NativeBridgeInstaller : public di::Installer {
 public:
  void InstallBindings() override { BindBridge(Container()); }
  static void BindBridge(di::DiContainer& container);
};

}  // namespace sqg
