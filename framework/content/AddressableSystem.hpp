#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/FileSlice.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Prefab.hpp"
#include "framework/charts/TrackLevelVersion.hpp"
#include "framework/content/CatalogueCache.hpp"
#include "framework/content/ContentCache.hpp"
#include "framework/content/ContentCatalogue.hpp"
#include "framework/content/ContentData.hpp"
#include "framework/content/ContentOperation.hpp"
#include "framework/content/SceneInstance.hpp"

namespace sqg {

class World;

// Where a key lives; PrimaryKey is the entry's key.
struct ResourceLocation {
  std::string PrimaryKey;
  ContentKind kind = ContentKind::Data;
};

// How each asset type is made from its checked bytes (on a worker thread).
template <class T>
struct ContentAssetTraits;
template <>
struct ContentAssetTraits<ContentData> {
  using Result = std::shared_ptr<const ContentData>;
  static Result Decode(ContentData data) {
    return std::make_shared<const ContentData>(std::move(data));
  }
};
template <>
struct ContentAssetTraits<AudioClip> {
  using Result = AudioClipPtr;
  static Result Decode(ContentData data);
  // Music is read from its place in the package file (checked first), not
  // copied out of it.
  static Result Load(const std::filesystem::path& packagePath, const ContentEntry& entry);
};
template <>
struct ContentAssetTraits<TrackLevelVersion> {
  using Result = std::shared_ptr<TrackLevelVersion>;
  static Result Decode(ContentData data);
};

// The addressable asset system: content by key from a catalogue, packages
// downloaded from the content source into a cache, assets loaded from the
// cached packages.
//
// The content source is a base address: "file:///dir" (or a plain directory
// path) or "http(s)://host/path"; the catalogue is "catalogue.json" there and
// each package is at its relative file name. Downloads go through a ".part"
// file, are checked against the catalogue and only then take their place in
// the cache; an interrupted or refused download leaves nothing behind and the
// next attempt starts afresh.
//
// Scenes in content are small data assets, {"scene": "Store"}, naming a scene
// registered with the engine; loading one loads that scene additively.
// Templates are {"prefab": "Name"}, naming a template registered here.
class AddressableSystem {
 public:
  static constexpr const char* kCatalogueFile = "catalogue.json";
  // Downloads end after this long without a byte; fetching a catalogue also
  // ends after this long in all.
  static constexpr double kDefaultTimeoutSeconds = 30.0;
  // The most a catalogue (or any text fetched with FetchText) may hold.
  static constexpr std::uint64_t kMaxTextBytes = 32ull << 20;

  // `world` may be null for tools that load no scenes.
  AddressableSystem(World* world, std::string sourceUrl, std::filesystem::path cacheDir,
                    double timeoutSeconds = kDefaultTimeoutSeconds);
  ~AddressableSystem();
  AddressableSystem(const AddressableSystem&) = delete;
  AddressableSystem& operator=(const AddressableSystem&) = delete;

  // Reads (or fetches) the source's catalogue. Throws std::runtime_error when
  // it cannot be read or parsed; until then every key is unknown.
  void LoadCatalogue();
  // A small file of the content source (the catalogues), read at once, at
  // most kMaxTextBytes; throws std::runtime_error.
  std::string FetchText(const std::string& relativeFile,
                        const std::atomic<bool>* abort = nullptr) const;
  // Fetches the catalogues again on a worker thread, without holding the
  // caller, and keeps them in `cache`; the fresh content catalogue takes the
  // place of the current one at the next operation on the main thread (or
  // PollCatalogueRefresh). A failed refresh keeps the current one. `log`
  // gets whether it worked and one line when it ends, on the main thread.
  using RefreshLog = std::function<void(bool refreshed, const std::string& line)>;
  void RefreshCatalogueInBackground(std::shared_ptr<const CatalogueCache> cache,
                                    RefreshLog log = {});
  // Takes a finished refresh's catalogue; true once no refresh is running.
  // The content loader polls it every frame.
  bool PollCatalogueRefresh();
  bool IsRefreshingCatalogue() const { return m_refresh != nullptr; }
  // Raised on the main thread when a refresh ends, after its log line: true
  // when fresh catalogues were fetched (and kept, unless that failed).
  Event<bool>& OnCatalogueRefreshed() { return m_catalogueRefreshed; }
  void SetCatalogue(ContentCatalogue catalogue) { m_catalogue = std::move(catalogue); }
  const ContentCatalogue& Catalogue() const { return m_catalogue; }
  const std::string& SourceUrl() const { return m_sourceUrl; }
  ContentCache& Cache() { return m_cache; }

  void RegisterPrefab(const std::string& name, const Prefab& prefab);
  const Prefab* FindPrefab(const std::string& name) const;

  // Entries whose key begins with `key` (callers compare PrimaryKey exactly).
  std::shared_ptr<ContentOperation<std::vector<ResourceLocation>>> LoadResourceLocationsAsync(
      const std::string& key);
  // Bytes still to download for the key; fails for an unknown key.
  std::shared_ptr<ContentOperation<std::int64_t>> GetDownloadSizeAsync(const std::string& key);
  // The key's package is in the cache at the catalogue's size, without
  // reading it: what a list of many songs can ask of each. The bytes are
  // checked when the key is loaded or its dependencies are downloaded, and
  // a damaged package is then fetched again. False for an unknown key.
  bool IsInCache(const std::string& key);
  // Downloads the packages the key needs; progress is the fraction of bytes.
  std::shared_ptr<ContentOperation<bool>> DownloadDependenciesAsync(const std::string& key);

  // Loads the key as T (ContentData, AudioClip, TrackLevelVersion),
  // downloading its package first when the cache lacks it. Fails for an
  // unknown key, a failed download, or bytes that do not match the
  // catalogue or do not decode.
  template <class T>
  std::shared_ptr<ContentOperation<typename ContentAssetTraits<T>::Result>> LoadAssetAsync(
      const std::string& key) {
    using Result = typename ContentAssetTraits<T>::Result;
    PollCatalogueRefresh();
    const ContentEntry* entry = m_catalogue.Find(key);
    if (entry == nullptr) return ContentOperation<Result>::Failed(InvalidKeyMessage(key));
    const ContentPackage* package = m_catalogue.FindPackage(entry->package);
    if (package != nullptr && !m_cache.IsValid(*package)) {
      return std::make_shared<DownloadThenLoad<Result>>(
          DownloadDependenciesAsync(key), [this, key] { return LoadCachedAsync<T>(key); });
    }
    return LoadCachedAsync<T>(key);
  }
  // Loads the key's scene additively, activated on load.
  std::shared_ptr<ContentOperation<SceneInstance>> LoadSceneAsync(const std::string& key);
  // Unloads a scene loaded by LoadSceneAsync; nothing for an empty instance.
  void UnloadSceneAsync(const SceneInstance& instance);

  static std::string InvalidKeyMessage(const std::string& key);
  // The entry's bytes from its package file, checked against its size and
  // SHA-256; throws std::runtime_error.
  static ContentData ReadEntry(const std::filesystem::path& packagePath, const ContentEntry& entry);
  // The entry's place in its package file, checked the same way and kept
  // open for reading in place; throws std::runtime_error.
  static std::shared_ptr<const FileSlice> OpenEntry(const std::filesystem::path& packagePath,
                                                    const ContentEntry& entry);

 private:
  // Waits for a download, then for the load it starts.
  template <class R>
  class DownloadThenLoad final : public ContentOperation<R> {
   public:
    DownloadThenLoad(std::shared_ptr<ContentOperation<bool>> download,
                     std::function<std::shared_ptr<ContentOperation<R>>()> startLoad)
        : m_download(std::move(download)), m_startLoad(std::move(startLoad)) {}

   protected:
    void Poll() override {
      if (m_download) {
        if (!m_download->IsDone()) {
          this->SetProgress(m_download->PercentComplete());
          return;
        }
        if (!m_download->Succeeded()) {
          this->Fail(m_download->Error());
          return;
        }
        m_download.reset();
        m_load = m_startLoad();
      }
      if (!m_load->IsDone()) return;
      if (m_load->Succeeded()) {
        this->SetResult(m_load->Result());
        this->Succeed();
      } else {
        this->Fail(m_load->Error());
      }
      m_load.reset();
    }

   private:
    std::shared_ptr<ContentOperation<bool>> m_download;
    std::function<std::shared_ptr<ContentOperation<R>>()> m_startLoad;
    std::shared_ptr<ContentOperation<R>> m_load;
  };

  template <class T>
  std::shared_ptr<ContentOperation<typename ContentAssetTraits<T>::Result>> LoadCachedAsync(
      const std::string& key) {
    using Result = typename ContentAssetTraits<T>::Result;
    const ContentEntry* entry = m_catalogue.Find(key);
    if (entry == nullptr) return ContentOperation<Result>::Failed(InvalidKeyMessage(key));
    const ContentPackage* package = m_catalogue.FindPackage(entry->package);
    if (package == nullptr || !m_cache.IsValid(*package)) {
      return ContentOperation<Result>::Failed("Package not downloaded: " + entry->package);
    }
    auto path = m_cache.PathOf(package->file);
    ContentEntry copy = *entry;
    return std::make_shared<WorkerContentOperation<Result>>([path, copy] {
      if constexpr (requires { ContentAssetTraits<T>::Load(path, copy); }) {
        return ContentAssetTraits<T>::Load(path, copy);
      } else {
        return ContentAssetTraits<T>::Decode(ReadEntry(path, copy));
      }
    });
  }

  std::vector<const ContentPackage*> MissingPackages(const std::string& key);
  std::string PackageUrl(const ContentPackage& package) const;

  World* m_world;
  std::string m_sourceUrl;
  ContentCache m_cache;
  double m_timeout;
  ContentCatalogue m_catalogue;
  std::map<std::string, const Prefab*> m_prefabs;
  // Package transfers under way, by package file.
  std::map<std::string, std::shared_ptr<ContentOperation<bool>>> m_inFlight;
  struct CatalogueRefresh;
  std::unique_ptr<CatalogueRefresh> m_refresh;
  Signal<bool> m_catalogueRefreshed;
};

}  // namespace sqg
