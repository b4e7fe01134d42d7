#pragma once

#include "engine/di/Installer.hpp"

namespace sqg {

// The online services of the framework scene: remote configuration, ads,
// the native bridge, the social page, analytics, games services, the second
// analytics service and the testing mode. Installed beside
// FrameworkSceneInstaller, so every later scene sees them.
class VirelleInstaller : public di::Installer {
 public:
  void InstallBindings() override;
};

}  // namespace sqg
