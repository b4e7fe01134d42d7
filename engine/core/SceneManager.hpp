#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"

namespace sqg {

class World;

enum class LoadSceneMode { Single, Additive };

// Fills a new scene with its objects. Runs at the frame boundary where the
// scene activates; Awake/OnEnable of the built objects run after it returns
// (and after the scene's container, if any, has injected them).
using SceneBuilder = std::function<void(Scene&)>;

// Scenes of one engine instance: registered by name, loaded and unloaded
// through queued operations that the frame driver applies between frames, so
// that a scene asking for another while it loads stays safe.
//
//   world.Scenes().RegisterScene("Menu", [](Scene& s) {
//   s.CreateGameObject("Canvas").AddComponent<MenuScreen>(); }); auto op =
//   world.Scenes().LoadSceneAsync("Menu"); op->SetAllowSceneActivation(false);   // stops at 0.9
//   until allowed
class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Registering a name again replaces its builder.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const { return m_builders.contains(name); }

  // Throws std::invalid_argument("Scene not registered: " + name).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Additive);
  // Queued like LoadSceneAsync, with activation allowed; single mode by default.
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads the first loaded scene of that name. Throws
  // std::invalid_argument("Scene not loaded: " + name) if none is loaded.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);

  // An empty scene, loaded at once (tests and tools).
  Scene& CreateScene(const std::string& name);

  // The scene new objects go to; the first loaded scene until changed.
  Scene* GetActiveScene() const { return m_active; }
  // False (and no change) when the scene is not loaded.
  bool SetActiveScene(Scene& scene);
  Scene* GetSceneByName(const std::string& name) const;
  std::size_t SceneCount() const { return m_scenes.size(); }
  // Loaded scenes in load order; throws std::out_of_range.
  Scene& GetSceneAt(std::size_t index) const;
  // The scene of objects kept across scene changes; never unloaded, not counted.
  Scene& KeptObjectsScene() const { return *m_kept; }
  bool HasPendingOperations() const { return !m_pending.empty(); }

  Event<Scene&, LoadSceneMode>& SceneLoaded() { return m_sceneLoaded; }
  Event<Scene&>& SceneUnloaded() { return m_sceneUnloaded; }
  // (previous active scene or nullptr, new active scene or nullptr)
  Event<Scene*, Scene*>& ActiveSceneChanged() { return m_activeSceneChanged; }

  // For the dependency-injection container: raised after a scene's builder
  // ran and before its objects awake (install and inject here), and after
  // they awoke, before SceneLoaded (initialisation hooks run here).
  Event<Scene&>& SceneObjectsCreated() { return m_objectsCreated; }
  Event<Scene&>& SceneObjectsAwoken() { return m_objectsAwoken; }

  // Frame driver only: applies the queued operations in request order.
  void ApplyPending();
  // Unloads every scene, last loaded first, then the kept objects (shutdown).
  void UnloadAll();

 private:
  struct Request {
    std::shared_ptr<AsyncOperation> op;
    LoadSceneMode mode;
  };

  // True when the request is finished and can leave the queue.
  bool Apply(Request& request);
  void Activate(Request& request);
  void Unload(Scene& scene);
  void ChangeActive(Scene* scene);

  World& m_world;
  std::map<std::string, SceneBuilder> m_builders;
  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::unique_ptr<Scene> m_kept;
  std::vector<Request> m_pending;
  Scene* m_active = nullptr;
  int m_lastHandle = 0;
  Signal<Scene&, LoadSceneMode> m_sceneLoaded;
  Signal<Scene&> m_sceneUnloaded;
  Signal<Scene*, Scene*> m_activeSceneChanged;
  Signal<Scene&> m_objectsCreated;
  Signal<Scene&> m_objectsAwoken;
};

}  // namespace sqg
