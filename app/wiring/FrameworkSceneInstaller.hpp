#pragma once

#include <filesystem>

#include "engine/di/Installer.hpp"

namespace sqg {

// The services of "FrameworkScene", kept for the whole run: save data, the
// song databases and playlist, music sources and charts, scene flow, popups,
// session, configuration and sound effects.
class FrameworkSceneInstaller : public di::Installer {
 public:
  // `configOverride`: the command line's --config file (empty: none).
  explicit FrameworkSceneInstaller(std::filesystem::path configOverride = {})
      : m_configOverride(std::move(configOverride)) {}
  void InstallBindings() override;

 private:
  std::filesystem::path m_configOverride;
};

}  // namespace sqg
