/*
 * Resolves content keys through a catalogue to an entry in a package, fetches missing packages
 * into a disk cache and turns entries into usable assets. Requests come back as operations that
 * advance when polled: PackageDownload moves its transfers along, while SceneLoad waits first for
 * the scene's data and then for the engine. A new catalogue can be fetched on a worker thread;
 * PollCatalogueRefresh swaps it in on the polling thread, and size, download and scene requests
 * poll it before looking up their key.
 */
#include "framework/content/AddressableSystem.hpp"

#include <atomic>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/core/AsyncOperation.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/net/FileUrl.hpp"
#include "engine/net/WebRequest.hpp"
#include "framework/charts/ChartLoader.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

// Plain directories are taken as file:// sources.
std::string NormaliseSource(std::string url) {
  // A source such as "content/" becomes a file URL of its absolute path. Trailing slashes are cut
  // below because URLs are built as source, "/" and file name.
  if (url.find("://") == std::string::npos) url = FileUrl::FromPath(fs::absolute(url));
  while (url.size() > 1 && url.back() == '/') url.pop_back();
  return url;
}

// Downloads the missing packages of a key one after another, each through a
// ".part" file checked before it enters the cache.
class PackageDownload final : public ContentOperation<bool> {
 public:
  // Holds a copy of the package record, so a catalogue swapped in during the transfer does not
  // affect it.
  struct Item {
    ContentPackage package;
    std::string url;
  };

  PackageDownload(ContentCache& cache, std::vector<Item> items, double timeout)
      : m_cache(cache), m_items(std::move(items)), m_timeout(timeout) {
    for (const Item& item : m_items) m_totalBytes += item.package.size;
  }

 protected:
  void Poll() override {
    try {
      // Exceptions from the cache or a transfer end here as a failed operation, with the request
      // dropped first, so polling callers see an error text and not a throw.
      Advance();
    } catch (const std::exception& e) {
      m_request.reset();
      Fail(e.what());
    }
  }

 private:
  // Takes one step. A null m_request means the operation is between packages: it either starts the
  // next one or, with none left, succeeds. An empty list therefore succeeds on the first poll.
  void Advance() {
    if (!m_request) {
      if (m_next == m_items.size()) {
        SetResult(true);
        Succeed();
        return;
      }
      Start(m_items[m_next]);
    }
    if (!m_request->IsDone()) {
      ReportProgress(m_request->DownloadedBytes());
      return;
    }
    const Item& item = m_items[m_next];
    const WebResponse& response = m_request->Response();
    if (response.result != WebResponse::Result::Success) {
      // The response may refer into the request, so its text is copied before the request is
      // destroyed.
      std::string error = response.error;
      m_request.reset();
      m_cache.Remove(item.package.file);
      throw std::runtime_error("Download of " + item.package.file + " failed: " + error);
    }
    // The request is gone before Commit takes over the part file it was writing.
    m_request.reset();
    m_cache.Commit(item.package);
    m_doneBytes += item.package.size;
    ++m_next;
    ReportProgress(0);
    // Starts the next package, or reports success, in the same poll instead of losing a frame
    // between packages.
    Advance();
  }

  void Start(const Item& item) {
    m_cache.MakeRoomFor(item.package.file);
    m_cache.Remove(item.package.file);  // a refused or stale copy
    // No limit on the whole transfer, which a slow link may need: it ends
    // when the server goes silent, or as soon as it sends more than the
    // catalogue declares.
    m_request = std::make_unique<WebRequest>(item.url, 0.0, m_cache.PartPathOf(item.package.file));
    m_request->SetStallTimeout(m_timeout);
    m_request->SetMaxBytes(item.package.size);
    // A transfer cut short (a dropped connection, a stall, the game closed)
    // is continued where it stopped; the whole package is checked against
    // its size and checksum once complete either way.
    m_request->SetResume(true);
    m_request->SendWebRequest();
  }

  void ReportProgress(std::uint64_t currentBytes) {
    // Avoids dividing by zero when the packages declare no bytes at all.
    if (m_totalBytes == 0) return;
    // Progress covers the whole list: with packages of 30 and 10 bytes, the first done and 5 bytes
    // of the second received, it is 35 / 40 = 0.875.
    SetProgress(static_cast<float>(static_cast<double>(m_doneBytes + currentBytes) /
                                   static_cast<double>(m_totalBytes)));
  }

  // Held by reference, so the cache must outlive every download that is still being polled.
  ContentCache& m_cache;
  std::vector<Item> m_items;
  double m_timeout;
  std::size_t m_next = 0;
  std::uint64_t m_totalBytes = 0;
  std::uint64_t m_doneBytes = 0;
  std::unique_ptr<WebRequest> m_request;
};

// Waits for the engine to load the scene named by a scene asset.
class SceneLoad final : public ContentOperation<SceneInstance> {
 public:
  SceneLoad(World& world,
            std::shared_ptr<ContentOperation<std::shared_ptr<const ContentData>>> data)
      : m_world(world), m_data(std::move(data)) {}

 protected:
  void Poll() override {
    try {
      Advance();
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }

 private:
  // Works in two phases told apart by m_operation: while it is null the scene asset's data is
  // awaited, afterwards the engine's own load.
  void Advance() {
    if (!m_operation) {
      if (!m_data->IsDone()) return;
      // Poll catches this, so a failed data load becomes a failed scene load with the same text.
      if (!m_data->Succeeded()) throw std::runtime_error(m_data->Error());
      const auto json = nlohmann::json::parse(m_data->Result()->Text());
      m_instance.key = m_data->Result()->key;
      m_instance.sceneName = json.at("scene").get<std::string>();
      // Key and scene name have been copied, so the asset's data need not be held while the engine
      // loads.
      m_data.reset();
      m_operation = m_world.Scenes().LoadSceneAsync(m_instance.sceneName, LoadSceneMode::Additive);
    }
    if (!m_operation->IsDone()) {
      SetProgress(m_operation->Progress());
      return;
    }
    m_instance.scene = m_operation->GetScene();
    m_instance.operation = m_operation;
    // An engine operation can be done and still have no scene; failing here means that a
    // successful result has a scene pointer.
    if (m_instance.scene == nullptr)
      throw std::runtime_error("Scene did not load: " + m_instance.sceneName);
    SetResult(m_instance);
    Succeed();
  }

  World& m_world;
  std::shared_ptr<ContentOperation<std::shared_ptr<const ContentData>>> m_data;
  std::shared_ptr<AsyncOperation> m_operation;
  SceneInstance m_instance;
};

}  // namespace

ContentAssetTraits<AudioClip>::Result ContentAssetTraits<AudioClip>::Decode(ContentData data) {
  return AudioDecoder::LoadMusicMemory(std::move(data.bytes), data.key);
}

// Gives the decoder a slice of the package file, where Decode needs the entry's bytes in memory.
ContentAssetTraits<AudioClip>::Result ContentAssetTraits<AudioClip>::Load(
    const fs::path& packagePath, const ContentEntry& entry) {
  return AudioDecoder::LoadMusicSlice(AddressableSystem::OpenEntry(packagePath, entry), entry.key);
}

ContentAssetTraits<TrackLevelVersion>::Result ContentAssetTraits<TrackLevelVersion>::Decode(
    ContentData data) {
  return std::make_shared<TrackLevelVersion>(ChartLoader().Parse(data.Text()));
}

AddressableSystem::AddressableSystem(World* world, std::string sourceUrl, fs::path cacheDir,
                                     double timeoutSeconds)
    : m_world(world),
      m_sourceUrl(NormaliseSource(std::move(sourceUrl))),
      m_cache(std::move(cacheDir)),
      m_timeout(timeoutSeconds) {}

// A refresh of the catalogues on its own thread. The thread only fetches and
// checks; the main thread takes the result when it polls.
struct AddressableSystem::CatalogueRefresh {
  std::atomic<bool> abort{false};
  // Hands the worker's results over: it writes catalogue and message before setting this, and the
  // polling thread reads them only after seeing it set. That order is why those two fields need no
  // lock.
  std::atomic<bool> done{false};
  // Stays empty when fetching or parsing throws, which is how the poll tells failure from success.
  std::optional<ContentCatalogue> catalogue;
  std::string message;
  RefreshLog log;
  std::thread worker;

  ~CatalogueRefresh() {
    // A transfer notices the abort within about a second.
    abort.store(true);
    // Destroying a std::thread that is still joinable ends the program, so a running worker is
    // waited for. After a normal poll it has been joined already and this does nothing.
    if (worker.joinable()) worker.join();
  }
};

AddressableSystem::~AddressableSystem() = default;

void AddressableSystem::RefreshCatalogueInBackground(std::shared_ptr<const CatalogueCache> cache,
                                                     RefreshLog log) {
  // If a refresh is still running, this assignment destroys it, which sets its abort flag and
  // blocks until its thread ends.
  m_refresh = std::make_unique<CatalogueRefresh>();
  m_refresh->log = std::move(log);
  // The worker uses a plain pointer because m_refresh belongs to the polling thread, which may
  // move it. The object outlives the worker, since its destructor joins.
  CatalogueRefresh* refresh = m_refresh.get();
  refresh->worker = std::thread([this, refresh, cache = std::move(cache)] {
    try {
      CatalogueCache::Fetched fetched = cache->FetchAndStore(*this, &refresh->abort);
      // Parsing on the worker keeps that work off the main thread, and a catalogue that does not
      // parse never gets near m_catalogue.
      refresh->catalogue = ContentCatalogue::Parse(fetched.texts.at(kCatalogueFile));
      refresh->message = "Content catalogue refreshed from " + m_sourceUrl +
                         (fetched.notKept.empty() ? "" : " (not kept: " + fetched.notKept + ")");
    } catch (const std::exception& e) {
      refresh->message = std::string("Content catalogue not refreshed: ") + e.what();
    }
    // Must stay the worker's last access to the refresh: the release store pairs with the acquire
    // load in PollCatalogueRefresh and makes the earlier writes visible there. It is reached after
    // a caught failure too, so the refresh can still be finished.
    refresh->done.store(true, std::memory_order_release);
  });
}

// Returns false only while a refresh is running. True means that none is pending any more, not
// that the catalogue changed; listeners get that as their argument.
bool AddressableSystem::PollCatalogueRefresh() {
  if (!m_refresh) return true;
  if (!m_refresh->done.load(std::memory_order_acquire)) return false;
  // The worker has nothing left to do after setting done, so this join does not hold up the frame.
  m_refresh->worker.join();
  // Operations already started hold copies of their entries, so the swap is
  // safe between frames.
  const bool refreshed = m_refresh->catalogue.has_value();
  // A failed refresh leaves the current catalogue in use.
  if (refreshed) m_catalogue = std::move(*m_refresh->catalogue);
  // Listeners may start another refresh: this one is gone before they run.
  const std::unique_ptr<CatalogueRefresh> finished = std::move(m_refresh);
  if (finished->log) finished->log(refreshed, finished->message);
  m_catalogueRefreshed.Raise(refreshed);
  return true;
}

// Blocks the caller during the fetch. A failed fetch or parse throws before the assignment, so the
// previous catalogue stays.
void AddressableSystem::LoadCatalogue() {
  m_catalogue = ContentCatalogue::Parse(FetchText(kCatalogueFile));
}

// Runs the transfer on the calling thread and throws on failure. The background refresh comes here
// from its worker, so this must not touch state that the main thread changes, such as m_catalogue.
std::string AddressableSystem::FetchText(const std::string& relativeFile,
                                         const std::atomic<bool>* abort) const {
  if (!ContentCatalogue::IsSafeRelativePath(relativeFile))
    throw std::runtime_error("Unsafe content path: " + relativeFile);
  // Used when the caller passes no abort flag. The two counters below are only there because
  // Perform takes them; their values are not read.
  const std::atomic<bool> never{false};
  std::atomic<float> progress{0.0f};
  std::atomic<std::uint64_t> downloaded{0};
  const std::string url = m_sourceUrl + "/" + FileUrl::PercentEncode(relativeFile);
  const TransferLimits limits{m_timeout, m_timeout, kMaxTextBytes};
  WebResponse response =
      WebRequest::Perform(url, limits, {}, abort != nullptr ? *abort : never, progress, downloaded);
  if (response.result != WebResponse::Result::Success) {
    throw std::runtime_error("Cannot read " + url + ": " + response.error);
  }
  return std::string(reinterpret_cast<const char*>(response.data.data()), response.data.size());
}

// Keeps the address, not a copy, so the prefab must live as long as it can be looked up.
// Registering a name again replaces the earlier prefab.
void AddressableSystem::RegisterPrefab(const std::string& name, const Prefab& prefab) {
  m_prefabs[name] = &prefab;
}

const Prefab* AddressableSystem::FindPrefab(const std::string& name) const {
  auto it = m_prefabs.find(name);
  return it == m_prefabs.end() ? nullptr : it->second;
}

std::string AddressableSystem::InvalidKeyMessage(const std::string& key) {
  return "Invalid key: " + key;
}

std::string AddressableSystem::PackageUrl(const ContentPackage& package) const {
  return m_sourceUrl + "/" + FileUrl::PercentEncode(package.file);
}

// Returns no package when the key's package is valid in the cache, otherwise that one package; an
// unknown key or package throws. The pointers lead into m_catalogue and must not be kept past the
// next poll, which may replace it.
std::vector<const ContentPackage*> AddressableSystem::MissingPackages(const std::string& key) {
  const ContentEntry* entry = m_catalogue.Find(key);
  if (entry == nullptr) throw std::runtime_error(InvalidKeyMessage(key));
  const ContentPackage* package = m_catalogue.FindPackage(entry->package);
  if (package == nullptr) throw std::runtime_error("Unknown package: " + entry->package);
  if (m_cache.IsValid(*package)) return {};
  return {package};
}

bool AddressableSystem::IsInCache(const std::string& key) {
  PollCatalogueRefresh();
  const ContentEntry* entry = m_catalogue.Find(key);
  if (entry == nullptr) return false;
  const ContentPackage* package = m_catalogue.FindPackage(entry->package);
  try {
    // Relies on HasFileOfSize where MissingPackages uses IsValid, so the two can disagree about
    // the same file.
    return package != nullptr && m_cache.HasFileOfSize(*package);
  } catch (const std::exception&) {
    return false;  // a name that may not be looked up is not in the cache
  }
}

std::shared_ptr<ContentOperation<std::vector<ResourceLocation>>>
AddressableSystem::LoadResourceLocationsAsync(const std::string& key) {
  PollCatalogueRefresh();
  std::vector<ResourceLocation> locations;
  for (const ContentEntry* entry : m_catalogue.FindByPrefix(key))
    locations.push_back({entry->key, entry->kind});
  // A prefix that matches nothing gives a successful operation with an empty list, not a failure.
  return ContentOperation<std::vector<ResourceLocation>>::Done(std::move(locations));
}

// The answer is ready on return: 0 when the package is cached, otherwise its full declared size.
// Unknown keys come back as a failed operation.
std::shared_ptr<ContentOperation<std::int64_t>> AddressableSystem::GetDownloadSizeAsync(
    const std::string& key) {
  PollCatalogueRefresh();
  try {
    std::int64_t bytes = 0;
    for (const ContentPackage* package : MissingPackages(key))
      bytes += static_cast<std::int64_t>(package->size);
    return ContentOperation<std::int64_t>::Done(bytes);
  } catch (const std::exception& e) {
    return ContentOperation<std::int64_t>::Failed(e.what());
  }
}

std::shared_ptr<ContentOperation<bool>> AddressableSystem::DownloadDependenciesAsync(
    const std::string& key) {
  PollCatalogueRefresh();
  try {
    // Drops finished transfers, failed ones included, so that a new request after a failure starts
    // a fresh download instead of getting the old error.
    std::erase_if(m_inFlight, [](const auto& item) { return item.second->IsDone(); });
    const std::vector<const ContentPackage*> missing = MissingPackages(key);
    if (missing.empty()) return ContentOperation<bool>::Done(true);
    // Two requests for one package share its transfer: two would write the
    // same temporary file.
    const std::string& file = missing.front()->file;
    if (auto it = m_inFlight.find(file); it != m_inFlight.end()) return it->second;
    std::vector<PackageDownload::Item> items{{*missing.front(), PackageUrl(*missing.front())}};
    auto download = std::make_shared<PackageDownload>(m_cache, std::move(items), m_timeout);
    // The map shares ownership, so a transfer whose caller let go of it can still be joined by a
    // later request. The reference used as the key is still valid because the catalogue is not
    // polled again in between.
    m_inFlight[file] = download;
    return download;
  } catch (const std::exception& e) {
    return ContentOperation<bool>::Failed(e.what());
  }
}

std::shared_ptr<ContentOperation<SceneInstance>> AddressableSystem::LoadSceneAsync(
    const std::string& key) {
  PollCatalogueRefresh();
  // The system can work without a world; lookups and downloads do not need one, only scenes do.
  if (m_world == nullptr)
    return ContentOperation<SceneInstance>::Failed("No engine to load scenes in");
  const ContentEntry* entry = m_catalogue.Find(key);
  if (entry == nullptr) return ContentOperation<SceneInstance>::Failed(InvalidKeyMessage(key));
  if (entry->kind != ContentKind::Scene)
    return ContentOperation<SceneInstance>::Failed("Not a scene: " + key);
  // The package is not downloaded here; a failure to load the data surfaces later as the error of
  // the returned operation.
  return std::make_shared<SceneLoad>(*m_world, LoadAssetAsync<ContentData>(key));
}

void AddressableSystem::UnloadSceneAsync(const SceneInstance& instance) {
  // Empty instances and scenes no longer loaded are ignored, so results of failed loads can be
  // passed in as well.
  if (m_world == nullptr || instance.scene == nullptr || !instance.scene->IsLoaded()) return;
  m_world->Scenes().UnloadSceneAsync(*instance.scene);
}

ContentData AddressableSystem::ReadEntry(const fs::path& packagePath, const ContentEntry& entry) {
  std::ifstream file(packagePath, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot read package " + packagePath.string());
  ContentData data{entry.key, entry.kind, std::vector<std::byte>(entry.size)};
  file.seekg(static_cast<std::streamoff>(entry.offset));
  file.read(reinterpret_cast<char*>(data.bytes.data()), static_cast<std::streamsize>(entry.size));
  // Catches a package shorter than the catalogue says: an entry of 50 bytes at offset 100 in a
  // file of 120 bytes reads only 20.
  if (static_cast<std::uint64_t>(file.gcount()) != entry.size)
    throw std::runtime_error("Truncated asset: " + entry.key);
  // Compared before the data is returned, so damaged bytes never reach a decoder.
  if (ContentCache::Sha256(data.bytes.data(), data.bytes.size()) != entry.sha256) {
    throw std::runtime_error("Checksum mismatch: " + entry.key);
  }
  return data;
}

// Translates the slice's errors into the texts ReadEntry uses, so callers see the same message
// whichever way an entry is read.
std::shared_ptr<const FileSlice> AddressableSystem::OpenEntry(const fs::path& packagePath,
                                                              const ContentEntry& entry) {
  try {
    return FileSlice::Open(packagePath, entry.offset, entry.size, entry.sha256);
  } catch (const FileSlice::Error& e) {
    switch (e.GetKind()) {
      case FileSlice::Error::Kind::Unreadable:
        throw std::runtime_error("Cannot read package " + packagePath.string());
      case FileSlice::Error::Kind::Truncated:
        throw std::runtime_error("Truncated asset: " + entry.key);
      case FileSlice::Error::Kind::Mismatch:
        // Leaves the switch for the throw below, which also ensures that no path runs off the end
        // without a result.
        break;
    }
    throw std::runtime_error("Checksum mismatch: " + entry.key);
  }
}

}  // namespace sqg
