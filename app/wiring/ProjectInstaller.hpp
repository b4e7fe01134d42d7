#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/di/Installer.hpp"

namespace sqg {

class CatalogueCache;
class World;

// What the command line hands to the project-level services.
struct ProjectSettings {
  std::string forcedLanguage;        // --lang
  std::string contentSourceUrl;      // empty: the packs built beside this binary
  std::filesystem::path dataFolder;  // the persistent data folder
};

// The services that exist before the first scene and live for the whole
// run: start-up manager, content system and downloader, localization, the
// routine runner, the scene loaders and the scene manager, the preference
// store and the song database.
class ProjectInstaller : public di::Installer {
 public:
  explicit ProjectInstaller(ProjectSettings settings) : m_settings(std::move(settings)) {}
  void InstallBindings() override;

  // Where the built-in content packages are read from.
  static std::string DefaultContentSource(const std::filesystem::path& contentFolder);
  // The built-in song database beside those packages.
  static std::filesystem::path TracksFile(const std::filesystem::path& contentFolder);
  // The copies of a content server's catalogues kept in the data folder:
  // "catalogue.json" (content) and "tracks.json" (songs), each checked by
  // its own reader before it is kept.
  static std::shared_ptr<CatalogueCache> ServerCatalogues(const std::filesystem::path& dataFolder);

 private:
  ProjectSettings m_settings;
};

// The song database asset, bound as ISongDataBase and SongDataBase.
class ProjectSOInstaller : public di::Installer {
 public:
  explicit ProjectSOInstaller(std::filesystem::path tracksFile)
      : m_tracksFile(std::move(tracksFile)) {}
  void InstallBindings() override;

 private:
  std::filesystem::path m_tracksFile;
};

}  // namespace sqg
