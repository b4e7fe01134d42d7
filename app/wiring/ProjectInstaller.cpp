/*
 * Sets up the project container in an order where later steps rely on earlier ones. The first
 * installer settles the data and content folders, then binds the preferences, which the audio
 * volumes and the language choice read, then the content system, localization and scene loading.
 * The second binds the song database and looks up the content system, so it has to run after the
 * first when the songs come from a server. In that case the database is bound empty and filled
 * later by the refresh callback.
 */
#include "app/wiring/ProjectInstaller.hpp"

#include "app/wiring/LocalizationLink.hpp"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioVolumes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/prefs/Preferences.hpp"
#include "framework/content/AddressableDownloader.hpp"
#include "framework/content/AddressableLoaderController.hpp"
#include "framework/content/AddressableSystem.hpp"
#include "framework/content/CatalogueCache.hpp"
#include "framework/localization/LocalizationManager.hpp"
#include "framework/localization/LocalizationSettings.hpp"
#include "framework/scenes/AsyncManager.hpp"
#include "framework/scenes/AsyncProcessor.hpp"
#include "framework/scenes/ContainerSceneLoader.hpp"
#include "framework/scenes/CustomSceneManager.hpp"
#include "songs/catalogue/SongDataBase.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

namespace {

const Prefab kSceneManagerTemplate{
    "SceneManager", [](GameObject& root) { root.AddComponent<CustomSceneManager>(); }};

}  // namespace

namespace {

// A development run reads the packages its own build made; an installed
// game the ones shipped in its content folder.
std::filesystem::path PacksFolder(const std::filesystem::path& contentFolder) {
  // The build folder wins only when the catalogue file is in it, so an empty or half-made folder
  // falls back to the shipped packs. With the error_code overload a failed lookup counts as absent
  // instead of throwing.
  const auto built = std::filesystem::path(build::kBinaryDir) / "content" / "packs";
  std::error_code error;
  return std::filesystem::exists(built / AddressableSystem::kCatalogueFile, error)
             ? built
             : contentFolder / "packs";
}

}  // namespace

std::string ProjectInstaller::DefaultContentSource(const std::filesystem::path& contentFolder) {
  return "file://" + PacksFolder(contentFolder).string();
}

std::filesystem::path ProjectInstaller::TracksFile(const std::filesystem::path& contentFolder) {
  return PacksFolder(contentFolder) / SongDataBase::kFileName;
}

std::shared_ptr<CatalogueCache> ProjectInstaller::ServerCatalogues(
    const std::filesystem::path& dataFolder) {
  // The checks throw the parsed result away: an exception from Parse is how they report bad text.
  return std::make_shared<CatalogueCache>(
      dataFolder, std::vector<CatalogueCache::File>{
                      {AddressableSystem::kCatalogueFile,
                       [](const std::string& text) { (void)ContentCatalogue::Parse(text); }},
                      {SongDataBase::kFileName,
                       [](const std::string& text) { (void)SongDataBase::Parse(text); }}});
}

namespace {

// A content server's catalogue: the copy kept from the last good fetch at
// once (so that a slow or missing server never holds the start and the songs
// already downloaded still play), and a fresh one fetched in the background.
void LoadServerCatalogue(AddressableSystem& system, const std::filesystem::path& dataFolder,
                         Log& log) {
  // The cache is shared because the background refresh takes it over at the end; the kept copy has
  // to be read before that move.
  auto cache = ProjectInstaller::ServerCatalogues(dataFolder);
  if (auto kept = cache->Read(AddressableSystem::kCatalogueFile)) {
    try {
      system.SetCatalogue(ContentCatalogue::Parse(*kept));
      log.Info("Content catalogue of " + system.SourceUrl() + " from the copy kept in " +
               dataFolder.string());
    } catch (const std::exception& e) {
      log.Warning(std::string("Kept content catalogue unreadable: ") + e.what());
    }
  } else {
    log.Info("No copy of the content catalogue of " + system.SourceUrl() +
             " is kept yet: the songs come with its fetch");
  }
  // Reached whether the kept copy was good, unreadable or missing, so a bad copy is no obstacle to
  // a new fetch. The callback only logs; the song database listens separately. It holds the log by
  // reference, so the log must outlive the fetch.
  system.RefreshCatalogueInBackground(std::move(cache),
                                      [&log](bool refreshed, const std::string& line) {
                                        if (refreshed) {
                                          log.Info(line);
                                        } else {
                                          log.Warning(line);
                                        }
                                      });
}

}  // namespace

void ProjectInstaller::InstallBindings() {
  auto& c = Container();
  World& world = c.GetWorld();
  world.GetLog().Info("ProjectInstaller");
  world.Platform().SetScreenNeverSleep(true);
  Paths* paths = c.TryResolve<Paths>();
  // An explicit data folder wins, then the bound Paths, then the platform default.
  const auto dataFolder = !m_settings.dataFolder.empty() ? m_settings.dataFolder
                          : paths                        ? paths->PersistentDataPath()
                                                         : Paths::DefaultPersistentDataPath();
  // Without a bound Paths the content folder is relative to the working directory.
  const auto contentFolder = paths ? paths->ContentPath() : std::filesystem::path("content");

  // A store bound by the host before this installer runs is kept, and the same goes for the audio
  // volumes below.
  if (!c.HasBinding<Preferences>()) {
    // A damaged store moved aside and a write that failed are both worth a
    // warning: the player's flags may be lost.
    Log& log = world.GetLog();
    c.Bind<Preferences>().FromInstance(std::make_unique<Preferences>(
        dataFolder, [&log](const std::string& line) { log.Warning(line); }));
  }
  // Must follow the preferences: the volumes are given a raw pointer to that store.
  if (!c.HasBinding<AudioVolumes>()) {
    c.Bind<AudioVolumes>().FromInstance(
        std::make_unique<AudioVolumes>(&c.Resolve<Preferences>(), &world.GetLog()));
  }

  c.BindInterfacesAndSelfTo<AsyncManager>().AsSingle().NonLazy();

  const std::string source = m_settings.contentSourceUrl.empty()
                                 ? DefaultContentSource(contentFolder)
                                 : m_settings.contentSourceUrl;
  auto system = std::make_unique<AddressableSystem>(&world, source, dataFolder / "content-cache");
  // A local catalogue is read here and now; a remote one is left to the background, so the start
  // does not wait for the network.
  if (CatalogueCache::IsRemote(system->SourceUrl())) {
    LoadServerCatalogue(*system, dataFolder, world.GetLog());
  } else {
    try {
      system->LoadCatalogue();
    } catch (const std::exception& e) {
      // Built-in scenes still load; only downloadable content is missing.
      world.GetLog().Warning(std::string("Content catalogue unavailable: ") + e.what());
    }
  }
  // The container owns the system from here on and the local pointer is null, so catalogue set-up
  // has to be finished or started above.
  c.Bind<AddressableSystem>().FromInstance(std::move(system));
  c.Bind<AddressableDownloader>().AsSingle().NonLazy();

  // --lang wins; then the language the player chose in Settings; then the desktop's.
  std::string language = m_settings.forcedLanguage;
  // A forced language is taken as given. A saved one must be among the shipped languages;
  // otherwise it is cleared and treated as if the player had never chosen.
  if (language.empty()) {
    language = c.Resolve<Preferences>().GetString(LocalizationManager::kLanguagePreference);
    const auto& shipped = LocalizationManager::ShippedLanguages();
    if (std::find(shipped.begin(), shipped.end(), language) == shipped.end()) language.clear();
  }
  c.Bind<LocalizationSettings>().FromInstance(
      std::make_unique<LocalizationSettings>(LocalizationSettings{language, {}}));
  c.BindInterfacesAndSelfTo<LocalizationManager>()
      .FromNewComponentOnNewGameObject()
      .WithGameObjectName("LocalizationManager")
      .AsSingle()
      .NonLazy();
  c.Bind<AsyncProcessor>()
      .FromNewComponentOnNewGameObject()
      .WithGameObjectName("AsyncProcessor")
      .AsSingle();
  c.Bind<ContainerSceneLoader>().AsSingle();
  // The loader first: the scene manager hands it the scene configuration
  // when it is injected.
  c.Bind<AddressableLoaderController>()
      .FromNewComponentOnNewGameObject()
      .WithGameObjectName("AddressableLoader")
      .AsSingle()
      .NonLazy();
  c.Bind<CustomSceneManager>().FromComponentInNewPrefab(kSceneManagerTemplate).AsSingle().NonLazy();
  // Bound after the three services it connects, and with its interfaces so that it is also known
  // as an IInitializable.
  c.BindInterfacesAndSelfTo<LocalizationLink>().AsSingle().NonLazy();
}

void ProjectSOInstaller::InstallBindings() {
  auto database = std::make_unique<SongDataBase>();
  Log& log = Container().GetWorld().GetLog();
  std::error_code error;
  // A missing file is passed over silently and an unreadable one is logged; both leave the
  // database empty, and the installer goes on.
  if (std::filesystem::exists(m_tracksFile, error)) {
    try {
      *database = SongDataBase::LoadFile(m_tracksFile);
    } catch (const std::exception& e) {
      log.Error(std::string("Song database unreadable: ") + e.what());
    }
  }
  // No songs yet while a content server's catalogues are being fetched (a
  // first start): the songs come with the fetch, read from the copy it kept.
  auto* system = Container().TryResolve<AddressableSystem>();
  // All three conditions are needed. When songs were loaded from disk nothing subscribes, so a
  // refresh that ends later does not replace the list during this run.
  if (database->Tracks().empty() && system != nullptr && system->IsRefreshingCatalogue()) {
    // Comes before the subscription because the callback ignores a delivery unless the state is
    // Loading.
    database->ExpectTracks();
    // The database keeps the subscription that fills it. The raw pointer in the callback stays
    // good after the move into the container, since moving a unique_ptr does not move the object.
    database->KeepDelivery(system->OnCatalogueRefreshed().Subscribe(
        [songs = database.get(), file = m_tracksFile, &log](bool refreshed) {
          if (songs->State() != SongDataBase::Availability::Loading) return;
          if (!refreshed) {
            log.Warning("No songs this run: the content server's song catalogue was not fetched");
            songs->MarkUnavailable();
            return;
          }
          // The songs are read from disk, not from the fetched text, so m_tracksFile must be the
          // path where the cache keeps its song file. A failed read also ends in MarkUnavailable,
          // so that the database does not stay in the loading state.
          try {
            songs->TakeTracks(std::move(SongDataBase::LoadFile(file).MutableTracks()));
            log.Info("Song database read from " + file.string());
          } catch (const std::exception& e) {
            log.Error(std::string("Song database unreadable: ") + e.what());
            songs->MarkUnavailable();
          }
        }));
  }
  Container().BindInterfacesAndSelfTo<SongDataBase>().FromInstance(std::move(database));
}

}  // namespace sqg
