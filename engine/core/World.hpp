#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/IPlatform.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/LaunchExtras.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

namespace sqg {

// One running engine: its scenes, objects, time, routines, input queue, log
// and platform. Nothing is global, so a test may run several side by side.
// The frame driver (RunFrame) fixes the order of everything in a frame.
class World {
 public:
  // Throws std::invalid_argument without a platform.
  explicit World(std::unique_ptr<IPlatform> platform, LaunchExtras extras = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& GetTime() { return m_time; }
  const Time& GetTime() const { return m_time; }
  Input& GetInput() { return m_input; }
  SceneManager& Scenes() { return m_scenes; }
  const SceneManager& Scenes() const { return m_scenes; }
  RoutineScheduler& Routines() { return m_routines; }
  Log& GetLog() { return m_log; }
  IPlatform& Platform() { return *m_platform; }
  const LaunchExtras& Extras() const { return m_extras; }

  // A new root object in the active scene; throws std::logic_error("No active scene") without one.
  GameObject& CreateGameObject(std::string name);
  // Builds a copy of the template under `parent` (nullptr: a root of the
  // active scene; the parent's scene otherwise), keeping the template's local
  // values. `beforeAwake` runs after building and before any Awake (the
  // container injects there). Returns the copy's root.
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                          const std::function<void(GameObject&)>& beforeAwake = {});
  // Destroyed at the end of the frame, children included; OnDisable then OnDestroy.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Moves the object's root (and so the object) to the kept-objects scene.
  void DontDestroyOnLoad(GameObject& object);

  // Search every loaded scene and the kept objects.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* scene : AllScenes()) {
      if (auto* t = scene->FindObjectOfType<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* scene : AllScenes()) {
      for (auto* t : scene->FindObjectsOfType<T>(includeInactive)) out.push_back(t);
    }
    return out;
  }
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Every loaded scene in load order, then the kept-objects scene.
  std::vector<Scene*> AllScenes() const;

  // Builds objects without waking them: everything made while a scope is open
  // gets Awake/OnEnable when the outermost scope closes. Scene loads and
  // Instantiate use it so that injection comes before Awake.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& world) : m_world(world) { ++m_world.m_constructionDepth; }
    ~ConstructionScope() { m_world.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    World& m_world;
  };

  // One frame with a given step, without the platform (see World.cpp for the order).
  void RunFrame(double unscaledDelta);
  // One full frame through the platform: step, poll, RunFrame, draw.
  void Step(int frames = 1);
  // Steps until quit is requested or `maxFrames` frames ran; returns the frames run.
  std::int64_t Run(std::optional<std::int64_t> maxFrames = std::nullopt);

  // Asks the platform to end the run after this frame; logs.
  void Quit();
  bool QuitRequested() const { return m_platform->QuitRequested(); }
  // Hands the address to the platform (browser, store); logs.
  void OpenURL(const std::string& url);

  // Destroys every scene and object (OnDisable/OnDestroy run); idempotent.
  // Whoever owns services that components use (a project container) calls
  // this before freeing them.
  void Shutdown();
  Event<>& ShuttingDown() { return m_shuttingDown; }
  // Raised once per frame right after time has advanced (with the unscaled
  // delta), before input and per-frame calls: services that keep a clock of
  // their own, such as the audio device, step it here so every component of the
  // frame reads the same position.
  Event<double>& FrameBegun() { return m_frameBegun; }
  // Raised once per frame after the after-frame calls, before destroys and
  // scene switches: services that flush what components asked for this frame
  // (the audio mixer's command queue) do it here.
  Event<>& FrameUpdated() { return m_frameUpdated; }

  std::size_t LiveComponentCount() const;
  // The live components in the order their per-frame calls run (a scene's
  // frame order, as tools and tests read it).
  std::vector<const Component*> LiveComponents() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;

  // Object activation bookkeeping, called from GameObject and Transform.
  void RegisterCreated(GameObject& object);
  void OnAttached(Component& component);
  void RefreshActivation(GameObject& object, bool parentActive);
  void ComponentBecameLive(Component& component);
  void ComponentStoppedLive(Component& component);
  void WakeUp(GameObject& object);
  void EndConstruction();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ProcessDestroyQueue();
  void RunStarts();
  void CompactLive();
  void MoveToScene(GameObject& object, Scene& target);
  void DestroySceneObjects(Scene& scene);
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

  Time m_time;
  Input m_input;
  Log m_log;
  LaunchExtras m_extras;
  std::unique_ptr<IPlatform> m_platform;
  RoutineScheduler m_routines;
  // Components with OnEnable done, in enabling order; null slots are
  // compacted after the frame so that indices stay valid while iterating.
  std::vector<Component*> m_live;
  std::vector<Component*> m_pendingStart;
  std::vector<GameObject*> m_underConstruction;
  // Components added to existing objects while a construction scope is open
  // (a container adding one to an object it was given): woken with the rest.
  std::vector<Component*> m_deferredComponents;
  std::vector<GameObject*> m_destroyObjects;
  std::vector<Component*> m_destroyComponents;
  int m_constructionDepth = 0;
  int m_iterating = 0;
  bool m_liveHasHoles = false;
  bool m_shutDown = false;
  Signal<> m_shuttingDown;
  Signal<double> m_frameBegun;
  Signal<> m_frameUpdated;
  SceneManager m_scenes;  // last: its scenes' objects refer to the members above
};

}  // namespace sqg
