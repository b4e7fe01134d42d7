#pragma once

#include "engine/di/Installer.hpp"
#include "framework/content/ContentSettings.hpp"

namespace sqg {

class World;

// Project-level bindings of the content system: one AddressableSystem with
// its catalogue read from the content source, and the AddressableDownloader.
// A source whose catalogue cannot be read is logged; the game then runs with
// no content (every key unknown, downloads fail with the song list's retry).
class ContentInstaller final : public di::Installer {
 public:
  ContentInstaller(World& world, ContentSettings settings) : m_world(world), m_settings(std::move(settings)) {}
  void InstallBindings() override;

 private:
  World& m_world;
  ContentSettings m_settings;
};

}  // namespace sqg
