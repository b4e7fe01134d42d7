/*
 * Keeps one entry for each pair of key and scene and moves it between idle, loading, loaded and
 * failed. Requests find or add an entry and start its operation; Update polls the operations and
 * passes finished ones to Finish, which stores the result, runs the callbacks and then checks
 * whether a waiting scene is complete. A scene counts as complete once none of its entries is
 * loading, so failed entries do not hold it back.
 */
#include "framework/content/AddressableLoaderController.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "framework/scenes/AddresableSceneDependences.hpp"
#include "framework/wiring/SQVersion.hpp"

namespace sqg {

namespace {
constexpr std::string_view kLangPlaceholder = "{lang}";

std::string ReplaceAll(std::string text, std::string_view what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // cannot loop forever.
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}
}  // namespace

AddressableLoaderController::AddressableObject::AddressableObject(std::string key,
                                                                  std::string scene,
                                                                  const std::string& language)
    : m_key(std::move(key)), m_scene(std::move(scene)), m_finalKey(GetFinalKey(m_key, language)) {}

std::string AddressableLoaderController::AddressableObject::GetFinalKey(
    const std::string& key, const std::string& language) {
  const std::string prefix(SQVersion::GetPrefix());
  const std::string full = key.find(prefix) != std::string::npos ? key : prefix + key;
  return ReplaceAll(full, kLangPlaceholder, language);
}

void AddressableLoaderController::Construct(AddressableSystem& system) {
  m_system = &system;
}

void AddressableLoaderController::Awake() {
  GetWorld().DontDestroyOnLoad(GetGameObject());
}

std::string AddressableLoaderController::Language() const {
  return m_language ? m_language() : "en";
}

void AddressableLoaderController::LoadSceneAddressables(const std::string& scene) {
  static const AddresableSceneDependences kEmpty;
  const auto& config = m_SceneDependences != nullptr ? *m_SceneDependences : kEmpty;
  const auto& entry = config.GetSceneConfig(scene);
  if (entry.m_paths.empty()) {
    if (onSceneDependenciesLoaded) onSceneDependenciesLoaded(scene);
    return;
  }
  // A scene asked for twice before it completes is queued once and so gets one report.
  if (std::find(m_waitingScenes.begin(), m_waitingScenes.end(), scene) == m_waitingScenes.end()) {
    m_waitingScenes.push_back(scene);
  }
  for (const std::string& key : entry.m_paths) {
    AddressableObject& object = FindOrAdd(key, scene);
    // A failed entry is neither loaded nor loading, so asking for the scene again retries it.
    if (!object.IsLoaded() && !object.IsLoading()) StartLoad(object);
  }
  // Everything may be loaded already (a scene asked for again).
  CheckSceneComplete(scene);
}

// Entries are reset to idle, not erased: a callback run from Finish may unload its own scene, and
// Finish still reads the entry afterwards.
void AddressableLoaderController::UnloadAddressables(const std::string& scene) {
  for (auto& object : m_objects) {
    if (object->m_scene != scene) continue;
    object->m_obj.reset();
    object->m_operation.reset();
    object->m_callbackLoaded.clear();
    object->m_isLoaded = false;
    object->m_failed = false;
  }
  std::erase(m_waitingScenes, scene);
}

void AddressableLoaderController::GetAddressableAsync(
    const std::string& key, const std::string& scene,
    std::function<void(std::shared_ptr<const ContentData>)> callback) {
  AddressableObject& object = FindOrAdd(key, scene);
  // For a loaded asset the callback runs before this method returns, so callers must be ready for
  // that.
  if (object.IsLoaded()) {
    callback(object.m_obj);
    return;
  }
  object.m_callbackLoaded.push_back(
      [callback](const AddressableObject& loaded) { callback(loaded.m_obj); });
  if (!object.IsLoading()) StartLoad(object);
}

AddressableLoaderController::AddressableObject& AddressableLoaderController::FindOrAdd(
    const std::string& key, const std::string& scene) {
  for (auto& object : m_objects) {
    if (object->m_key == key && object->m_scene == scene) return *object;
  }
  // Each entry has its own allocation, so references to it stay valid when a callback makes the
  // vector grow.
  m_objects.push_back(std::make_unique<AddressableObject>(key, scene, Language()));
  return *m_objects.back();
}

void AddressableLoaderController::StartLoad(AddressableObject& object) {
  object.m_failed = false;
  if (m_system == nullptr) {
    // An operation that has already failed sends this case through Update and Finish like any
    // other failure.
    object.m_operation =
        ContentOperation<std::shared_ptr<const ContentData>>::Failed("No content system");
  } else {
    object.m_operation = m_system->LoadAssetAsync<ContentData>(object.m_finalKey);
  }
  // Finished in the next Update even when already done, so that a request's
  // keys are all registered before any completion check runs.
}

void AddressableLoaderController::Update() {
  // A catalogue fetched in the background takes its place between frames,
  // whether or not anything asks for content meanwhile.
  if (m_system != nullptr) m_system->PollCatalogueRefresh();
  // Finishing may run callbacks that add entries; walk by index.
  for (std::size_t i = 0; i < m_objects.size(); ++i) {
    AddressableObject& object = *m_objects[i];
    if (object.m_operation && object.m_operation->IsDone()) Finish(object);
  }
}

void AddressableLoaderController::Finish(AddressableObject& object) {
  // Moving the operation out makes IsLoading false; otherwise the check at the end would still
  // count this entry as loading and the scene would never complete.
  auto operation = std::move(object.m_operation);
  if (!operation->Succeeded()) {
    GetWorld().GetLog().Error("Error loading asset: " + object.m_key);
    object.m_failed = true;
    object.m_callbackLoaded.clear();
  } else {
    object.m_obj = operation->Result();
    object.m_isLoaded = true;
    // The callbacks run from a local list, so one that requests or unloads assets cannot change
    // the list being walked. m_isLoaded is already set, so a request for the same key from inside
    // a callback is answered at once.
    auto callbacks = std::move(object.m_callbackLoaded);
    object.m_callbackLoaded.clear();
    for (auto& callback : callbacks) callback(object);
  }
  CheckSceneComplete(object.m_scene);
}

void AddressableLoaderController::CheckSceneComplete(const std::string& scene) {
  auto waiting = std::find(m_waitingScenes.begin(), m_waitingScenes.end(), scene);
  if (waiting == m_waitingScenes.end()) return;
  // With three entries, two loaded and one failed, nothing is loading and the scene is reported.
  const bool stillLoading = std::any_of(
      m_objects.begin(), m_objects.end(),
      [&scene](const auto& object) { return object->m_scene == scene && object->IsLoading(); });
  if (stillLoading) return;
  // The scene leaves the queue before the handler runs: the handler may request scenes itself,
  // which can invalidate the iterator, and must find this request closed.
  m_waitingScenes.erase(waiting);
  if (onSceneDependenciesLoaded) onSceneDependenciesLoaded(scene);
}

}  // namespace sqg
