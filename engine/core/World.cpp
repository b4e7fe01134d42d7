/*
 * Drives the frame and the life cycle of objects and components. Components become live through
 * WakeUp or OnAttached, sit in m_live for updates and in m_pendingStart until their Start, and
 * leave both through ComponentStoppedLive. Destroy only marks and queues; ProcessDestroyQueue
 * frees at the end of the frame, when the update loops are over. Construction scopes hold back
 * Awake until a whole group of objects is built.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <stdexcept>

namespace sqg {

World::World(std::unique_ptr<IPlatform> platform, LaunchExtras extras)
    : m_extras(std::move(extras)),
      m_platform(std::move(platform)),
      m_routines(m_time),
      m_scenes(*this) {
  // Checked after the members are built; the scene manager and its kept scene only store the
  // reference to this unfinished World.
  if (!m_platform) throw std::invalid_argument("World needs a platform");
  m_live.reserve(256);
  m_pendingStart.reserve(64);
}

World::~World() {
  // Runs while the members still exist, because the destruction callbacks may use them.
  Shutdown();
}

void World::Shutdown() {
  if (m_shutDown) return;
  // Set before the event, so a handler that calls Shutdown again returns at once.
  m_shutDown = true;
  m_shuttingDown.Raise();
  m_scenes.UnloadAll();
}

// The frame order. Each step sees the results of the steps before it:
// 1. Time advances first, so that everything in the frame reads one delta.
// 2. Queued pointer and key events are delivered before any per-frame call,
//    so that a touch is judged in the frame it arrived and every component
//    sees the same input state.
// 3. Start runs for components enabled since the last frame, before their
//    first Update.
// 4. Update.
// 5. Delayed calls, then routines whose wait is over: a routine that waits a
//    frame sees the Updates of that frame.
// 6. LateUpdate: after-frame passes (such as turning notes that passed the
//    line into misses) see every position moved this frame.
// 7. Objects destroyed during the frame go now, when nobody iterates them.
// 8. Scene loads and unloads are applied between frames, so that a scene
//    asking for another while it loads stays safe.
// Drawing (IPlatform::Present) follows in Step and only reads.
void World::RunFrame(double unscaledDelta) {
  m_time.BeginFrame(unscaledDelta);
  m_frameBegun.Raise(unscaledDelta);
  m_input.DeliverQueued();
  RunStarts();

  // While this is above zero CompactLive does nothing, so slots keep their positions during the
  // loop. A component that stops being live leaves a null behind.
  ++m_iterating;
  // Components enabled during the loop wait for their Start next frame.
  for (std::size_t i = 0, n = m_live.size(); i < n; ++i) {
    Component* c = m_live[i];
    if (c != nullptr && c->m_started) c->Update();
  }
  --m_iterating;

  m_routines.Step();

  ++m_iterating;
  // The size is read again here, so a component enabled again during Update gets its LateUpdate
  // this frame. One that has not started is still skipped.
  for (std::size_t i = 0, n = m_live.size(); i < n; ++i) {
    Component* c = m_live[i];
    if (c != nullptr && c->m_started) c->LateUpdate();
  }
  --m_iterating;
  m_frameUpdated.Raise();

  ProcessDestroyQueue();
  m_scenes.ApplyPending();
  // Scene builders and handlers may have destroyed objects while the requests were applied; this
  // second pass frees them in the same frame.
  ProcessDestroyQueue();
  CompactLive();
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    const double delta = m_platform->BeginFrame();
    m_platform->PollEvents(m_input);
    RunFrame(delta);
    m_platform->Present(*this);
  }
}

std::int64_t World::Run(std::optional<std::int64_t> maxFrames) {
  std::int64_t frames = 0;
  // Quit is checked before each frame. Without a limit the loop runs until quit is requested, and
  // a limit of 0 runs no frame.
  while (!m_platform->QuitRequested() && (!maxFrames || frames < *maxFrames)) {
    Step();
    ++frames;
  }
  return frames;
}

void World::Quit() {
  m_log.Info("Quit requested");
  m_platform->Quit();
}

void World::OpenURL(const std::string& url) {
  m_log.Info("Open URL: " + url);
  m_platform->OpenURL(url);
}

GameObject& World::CreateGameObject(std::string name) {
  Scene* scene = m_scenes.GetActiveScene();
  if (scene == nullptr) throw std::logic_error("No active scene");
  return scene->CreateGameObject(std::move(name));
}

GameObject& World::Instantiate(const Prefab& prefab, Transform* parent,
                               const std::function<void(GameObject&)>& beforeAwake) {
  // Awake waits until this scope closes, after beforeAwake has run; inside another construction it
  // waits for the outermost one.
  ConstructionScope scope(*this);
  Scene* scene =
      parent != nullptr ? &parent->GetGameObject().GetScene() : m_scenes.GetActiveScene();
  if (scene == nullptr) throw std::logic_error("No active scene");
  GameObject& root = scene->CreateGameObject(prefab.Name());
  // The new root keeps its local values, so the prefab is placed relative to the parent.
  if (parent != nullptr) root.GetTransform().SetParent(parent, false);
  prefab.Build(root);
  if (beforeAwake) beforeAwake(root);
  return root;
}

void World::Destroy(GameObject& object) {
  if (object.m_destroyed) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole subtree is marked at once, but only its top is queued. A later Destroy of a child
  // then returns early.
  for (GameObject* go : subtree) go->m_destroyed = true;
  m_destroyObjects.push_back(&object);
}

void World::Destroy(Component& component) {
  if (component.m_destroyed) return;
  component.m_destroyed = true;
  m_destroyComponents.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
  // A scene owns whole trees, so the move is made from the root even when a child was passed.
  GameObject& root = object.GetTransform().Root().GetGameObject();
  if (&root != &object) m_log.Warning("DontDestroyOnLoad applies to the root of " + object.Name());
  if (&root.GetScene() != &m_scenes.KeptObjectsScene())
    MoveToScene(root, m_scenes.KeptObjectsScene());
}

GameObject* World::Find(std::string_view name) const {
  for (Scene* scene : AllScenes()) {
    if (auto* go = scene->Find(name)) return go;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (Scene* scene : AllScenes()) {
    if (auto* go = scene->FindWithTag(tag)) return go;
  }
  return nullptr;
}

std::vector<Scene*> World::AllScenes() const {
  std::vector<Scene*> scenes;
  for (std::size_t i = 0; i < m_scenes.SceneCount(); ++i) scenes.push_back(&m_scenes.GetSceneAt(i));
  // The kept scene comes last, so Find prefers a match in an ordinary scene.
  scenes.push_back(&m_scenes.KeptObjectsScene());
  return scenes;
}

std::size_t World::LiveComponentCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_live.begin(), m_live.end(), [](Component* c) { return c != nullptr; }));
}

std::vector<const Component*> World::LiveComponents() const {
  std::vector<const Component*> live;
  live.reserve(m_live.size());
  for (const Component* c : m_live) {
    if (c != nullptr) live.push_back(c);
  }
  return live;
}

// --- activation bookkeeping ---

void World::RegisterCreated(GameObject& object) {
  // Outside a construction scope nothing is tracked, and components wake as they are attached.
  if (m_constructionDepth == 0) return;
  object.m_underConstruction = true;
  m_underConstruction.push_back(&object);
}

void World::OnAttached(Component& component) {
  GameObject& go = component.GetGameObject();
  // Objects under construction are woken by EndConstruction, and inactive ones when they are first
  // activated.
  if (go.m_underConstruction || !go.ActiveInHierarchy() || go.m_destroyed) return;
  if (m_constructionDepth > 0) {
    // The object was already in use before this construction began, so only the new component has
    // to wait.
    m_deferredComponents.push_back(&component);
    return;
  }
  if (!component.m_awoken) {
    component.m_awoken = true;
    component.Awake();
  }
  // Checked again because Awake may have disabled or destroyed the component or deactivated its
  // object.
  if (component.m_enabled && !component.m_live && !component.m_destroyed &&
      go.ActiveInHierarchy()) {
    ComponentBecameLive(component);
  }
}

void World::RefreshActivation(GameObject& object, bool parentActive) {
  const bool active = parentActive && object.m_activeSelf;
  // Children depend only on this combined value, so when it is unchanged the subtree needs no
  // visit. Setting activeSelf under an inactive parent, for example, ends here.
  if (active == object.m_activeInHierarchy) return;
  object.m_activeInHierarchy = active;
  if (!object.m_underConstruction && !object.m_destroyed) {
    if (active) {
      WakeUp(object);
    } else {
      // Walked by index because OnDisable may add components and reallocate the list.
      for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        Component* c = object.m_components[i].get();
        if (c->m_live) ComponentStoppedLive(*c);
        m_routines.StopAll(c);
      }
    }
  }
  // Children follow their parent; copied because handlers may reparent.
  const std::vector<Transform*> children = object.GetTransform().Children();
  // The current flag is passed, not the local one, since a callback above may have switched the
  // object again.
  for (Transform* child : children)
    RefreshActivation(child->GetGameObject(), object.m_activeInHierarchy);
}

void World::WakeUp(GameObject& object) {
  for (std::size_t i = 0; i < object.m_components.size(); ++i) {
    Component* c = object.m_components[i].get();
    if (c->m_destroyed) continue;
    if (!c->m_awoken) {
      c->m_awoken = true;
      // Each component gets Awake and then OnEnable before the next one is reached, in the order
      // of the component list.
      c->Awake();
    }
    if (!object.m_activeInHierarchy) return;  // Awake deactivated the object
    if (c->m_enabled && !c->m_live && !c->m_destroyed) ComponentBecameLive(*c);
  }
}

void World::ComponentBecameLive(Component& component) {
  if (!component.m_awoken) {
    component.m_awoken = true;
    component.Awake();
  }
  component.m_live = true;
  // The slot lets ComponentStoppedLive clear the entry without a search.
  component.m_liveSlot = static_cast<int>(m_live.size());
  m_live.push_back(&component);
  // A component that has started once is not queued again when it is enabled later.
  if (!component.m_started) {
    component.m_startSlot = static_cast<int>(m_pendingStart.size());
    m_pendingStart.push_back(&component);
  }
  component.OnEnable();
}

void World::ComponentStoppedLive(Component& component) {
  if (!component.m_live) return;
  component.m_live = false;
  // The entry is cleared, not erased, so the other slots stay valid: stopping B in A, B, C leaves
  // A, null, C, and C keeps slot 2 until CompactLive makes it 1.
  if (component.m_liveSlot >= 0) m_live[static_cast<std::size_t>(component.m_liveSlot)] = nullptr;
  component.m_liveSlot = -1;
  m_liveHasHoles = true;
  // Found by its slot: thousands of objects spawned and disabled in one
  // frame (a long chain's notes) must not each search the list.
  if (component.m_startSlot >= 0) {
    m_pendingStart[static_cast<std::size_t>(component.m_startSlot)] = nullptr;
    component.m_startSlot = -1;
  }
  component.OnDisable();
}

void World::EndConstruction() {
  if (--m_constructionDepth > 0) return;
  std::vector<GameObject*> built;
  // The lists are swapped out first because an Awake may open a new construction that fills them
  // again.
  built.swap(m_underConstruction);
  std::vector<Component*> added;
  added.swap(m_deferredComponents);
  // All flags are cleared before the first Awake, so that a callback which activates or extends
  // another object of the group gets the normal handling.
  for (GameObject* go : built) go->m_underConstruction = false;
  for (GameObject* go : built) {
    if (!go->m_destroyed && go->m_activeInHierarchy) WakeUp(*go);
  }
  for (Component* c : added) {
    if (c != nullptr && !c->m_destroyed) OnAttached(*c);
  }
}

void World::RunStarts() {
  // The size is read on each pass, so components enabled by a Start are started in this same loop.
  for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
    Component* c = m_pendingStart[i];
    if (c == nullptr) continue;
    // The list is cleared below; a slot left set could later blank another component's entry.
    c->m_startSlot = -1;
    if (!c->m_live || c->m_started) continue;
    // Set before the call, so a Start that disables and enables its own component does not queue
    // it again.
    c->m_started = true;
    c->Start();
  }
  m_pendingStart.clear();
}

void World::CompactLive() {
  if (!m_liveHasHoles || m_iterating > 0) return;
  std::erase(m_live, nullptr);
  // Slots must match the new positions, or the next stop would clear the wrong entry.
  for (std::size_t i = 0; i < m_live.size(); ++i) m_live[i]->m_liveSlot = static_cast<int>(i);
  m_liveHasHoles = false;
}

// --- destruction ---

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  // Parents come before their children, and callers rely on the root being included.
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children())
    CollectSubtree(child->GetGameObject(), out);
}

void World::ProcessDestroyQueue() {
  // OnDisable and OnDestroy may queue more work, so the loop runs until both lists stay empty.
  while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
    std::vector<Component*> components;
    components.swap(m_destroyComponents);
    for (Component* c : components) {
      if (c != nullptr) DestroyComponentNow(*c);
    }
    std::vector<GameObject*> objects;
    objects.swap(m_destroyObjects);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      GameObject* go = objects[i];
      if (go == nullptr) continue;
      // A queued descendant goes with its ancestor; forget it here.
      std::vector<GameObject*> subtree;
      CollectSubtree(*go, subtree);
      // Destroy marks descendants, so a later entry is found here only if it was parented into
      // this subtree after the subtree's own Destroy. Its pointer would dangle once DestroyNow
      // returns.
      for (std::size_t j = i + 1; j < objects.size(); ++j) {
        if (std::find(subtree.begin(), subtree.end(), objects[j]) != subtree.end())
          objects[j] = nullptr;
      }
      DestroyNow(*go);
    }
  }
}

void World::DestroyComponentNow(Component& component) {
  component.m_destroyed = true;
  ComponentStoppedLive(component);
  m_routines.StopAll(&component);
  m_routines.CancelInvokes(&component);
  // A component that never woke gets no OnDestroy.
  if (component.m_awoken) component.OnDestroy();
  component.m_kept.clear();
  // The component is freed below, so other queues must not keep its pointer.
  std::replace(m_destroyComponents.begin(), m_destroyComponents.end(), &component,
               static_cast<Component*>(nullptr));
  std::replace(m_deferredComponents.begin(), m_deferredComponents.end(), &component,
               static_cast<Component*>(nullptr));
  auto& list = component.GetGameObject().m_components;
  std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::DestroyNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* go : subtree) {
    go->m_destroyed = true;
    // The whole subtree is disabled before the first OnDestroy, so each OnDisable still finds
    // every object of it in place.
    for (auto& c : go->m_components) ComponentStoppedLive(*c);
    go->m_activeInHierarchy = false;
  }
  for (GameObject* go : subtree) {
    for (auto& c : go->m_components) {
      c->m_destroyed = true;
      m_routines.StopAll(c.get());
      m_routines.CancelInvokes(c.get());
      std::replace(m_destroyComponents.begin(), m_destroyComponents.end(), c.get(),
                   static_cast<Component*>(nullptr));
      std::replace(m_deferredComponents.begin(), m_deferredComponents.end(), c.get(),
                   static_cast<Component*>(nullptr));
      if (c->m_awoken) {
        // Cleared before the call, so a nested destruction cannot raise OnDestroy twice.
        c->m_awoken = false;
        c->OnDestroy();
      }
      c->m_kept.clear();
    }
    std::replace(m_destroyObjects.begin(), m_destroyObjects.end(), go,
                 static_cast<GameObject*>(nullptr));
  }
  object.GetTransform().DetachFromParent();
  Scene& scene = object.GetScene();
  // Sorting allows a binary search, so one pass over the scene removes the whole subtree. The
  // parent-first order is no longer needed, as the callbacks have run.
  std::sort(subtree.begin(), subtree.end());
  std::erase_if(scene.m_objects, [&](const std::unique_ptr<GameObject>& p) {
    return std::binary_search(subtree.begin(), subtree.end(), p.get());
  });
}

void World::DestroySceneObjects(Scene& scene) {
  // Destroys at once and not through the queue, because Unload frees the scene right afterwards.
  for (GameObject* root : scene.GetRootGameObjects()) DestroyNow(*root);
  // Roots already marked for destruction are not listed as roots.
  while (!scene.m_objects.empty())
    DestroyNow(scene.m_objects.front()->GetTransform().Root().GetGameObject());
}

void World::MoveToScene(GameObject& object, Scene& target) {
  Scene& source = object.GetScene();
  if (&source == &target) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* go : subtree) {
    auto it = std::find_if(source.m_objects.begin(), source.m_objects.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == go; });
    if (it == source.m_objects.end()) continue;
    // Only ownership moves; the object keeps its address, so transforms and other pointers to it
    // stay valid. Parents are appended before their children.
    target.m_objects.push_back(std::move(*it));
    source.m_objects.erase(it);
    go->m_scene = &target;
  }
}

}  // namespace sqg
