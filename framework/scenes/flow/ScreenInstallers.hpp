/*
 * Gives simple screens an installer type each, with the shared behaviour kept in one base class.
 * The subclasses only pass their name and log choice to its constructor, so they can be created
 * without arguments.
 */
#pragma once

#include <string>

#include "engine/core/World.hpp"
#include "engine/di/Installer.hpp"

namespace sqg {

// The installer of a screen whose components need nothing beyond the shared
// services and the framework's bindings; some announce themselves in the log.
class ScreenInstaller : public di::Installer {
 public:
  explicit ScreenInstaller(std::string name, bool logged = false)
      : m_name(std::move(name)), m_logged(logged) {}
  void InstallBindings() override {
    // Adds no bindings; a screen that needs its own has to override this method. With logging on,
    // SplashInstaller writes "SplashInstaller.InstallBindings".
    if (m_logged) Container().GetWorld().GetLog().Info(m_name + ".InstallBindings");
  }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
  bool m_logged;
};

// Passes true for logging; the other installers below keep the default and install silently.
class SplashInstaller : public ScreenInstaller {
 public:
  SplashInstaller() : ScreenInstaller("SplashInstaller", true) {}
};
class LoadingFirstTimeInstaller : public ScreenInstaller {
 public:
  LoadingFirstTimeInstaller() : ScreenInstaller("LoadingFirstTimeInstaller") {}
};
class LoadingInstaller : public ScreenInstaller {
 public:
  LoadingInstaller() : ScreenInstaller("LoadingInstaller") {}
};
class LoadingITTInstaller : public ScreenInstaller {
 public:
  LoadingITTInstaller() : ScreenInstaller("LoadingITTInstaller") {}
};
class MenuInstaller : public ScreenInstaller {
 public:
  MenuInstaller() : ScreenInstaller("MenuInstaller") {}
};
class SettingsInstaller : public ScreenInstaller {
 public:
  SettingsInstaller() : ScreenInstaller("SettingsInstaller") {}
};
class ModeSelectionInstaller : public ScreenInstaller {
 public:
  ModeSelectionInstaller() : ScreenInstaller("ModeSelectionInstaller") {}
};

}  // namespace sqg
