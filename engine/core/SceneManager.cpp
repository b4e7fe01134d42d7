/*
 * Queues scene loads and unloads and carries them out when ApplyPending runs. A request passes
 * from LoadSceneAsync or UnloadSceneAsync into m_pending, then through Apply to Activate or
 * Unload, and the caller follows it through the shared AsyncOperation. Loaded scenes are owned by
 * m_scenes in load order, while the kept-objects scene is held apart, so lookups and single-mode
 * loads pass it by.
 */
#include "engine/core/SceneManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.hpp"

namespace sqg {

SceneManager::SceneManager(World& world)
    : m_world(world), m_kept(std::make_unique<Scene>(world, "DontDestroyOnLoad", -1)) {
  // No load operation ever runs for this scene, so the flag is set by hand.
  m_kept->m_loaded = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  m_builders[std::move(name)] = std::move(builder);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  if (!IsRegistered(name)) throw std::invalid_argument("Scene not registered: " + name);
  // The name is checked now but the builder is looked up at activation, so registering the name
  // again in between makes this load use the newer builder.
  auto op = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Load, name, true);
  m_pending.push_back({op, mode});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name,
                                                        LoadSceneMode mode) {
  return LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  for (const auto& scene : m_scenes) {
    if (scene->Name() == name && scene->IsLoaded()) return UnloadSceneAsync(*scene);
  }
  throw std::invalid_argument("Scene not loaded: " + name);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
  if (!scene.IsLoaded() || &scene == m_kept.get())
    throw std::invalid_argument("Scene not loaded: " + scene.Name());
  auto op = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Unload, scene.Name(), true);
  // The scene is remembered by handle because it may be gone, or share its name with another, by
  // the time the request is applied.
  op->m_targetHandle = scene.Handle();
  // The mode is only a filler here; Apply does not read it for an unload.
  m_pending.push_back({op, LoadSceneMode::Additive});
  return op;
}

Scene& SceneManager::CreateScene(const std::string& name) {
  // Handles count up from 1, so none collides with the -1 of the kept-objects scene.
  m_scenes.push_back(std::make_unique<Scene>(m_world, name, ++m_lastHandle));
  Scene& scene = *m_scenes.back();
  scene.m_loaded = true;
  if (m_active == nullptr) ChangeActive(&scene);
  return scene;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  if (!scene.IsLoaded() || &scene == m_kept.get()) return false;
  // Choosing the scene that is already active succeeds without raising ActiveSceneChanged.
  if (&scene != m_active) ChangeActive(&scene);
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (const auto& scene : m_scenes) {
    if (scene->Name() == name) return scene.get();
  }
  return nullptr;
}

Scene& SceneManager::GetSceneAt(std::size_t index) const {
  if (index >= m_scenes.size()) throw std::out_of_range("Scene index out of range");
  return *m_scenes[index];
}

void SceneManager::ApplyPending() {
  // Requests made while applying (a SceneLoaded handler asking for the next
  // scene) wait for the next frame boundary.
  const std::size_t count = m_pending.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied because handlers run by Apply may queue requests and so reallocate m_pending.
    Request request = m_pending[i];
    Apply(request);
  }
  // A load still held before activation stays queued and is tried again at the next boundary; it
  // does not hold up the requests behind it.
  std::erase_if(m_pending, [](const Request& r) { return r.op->IsDone(); });
}

bool SceneManager::Apply(Request& request) {
  AsyncOperation& op = *request.op;
  if (op.IsDone()) return true;
  if (op.GetKind() == AsyncOperation::Kind::Unload) {
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                           [&](const auto& s) { return s->Handle() == op.m_targetHandle; });
    // A scene that an earlier request already unloaded is not found, and the operation still
    // completes.
    if (it != m_scenes.end()) Unload(**it);
    op.m_progress = 1.0F;
    op.m_done = true;
    op.m_completed.Raise(op);
    return true;
  }
  // A load reads its content in the first boundary (progress 0.9) and then
  // waits there for activation to be allowed.
  if (!op.m_started) {
    op.m_started = true;
    op.m_progress = 0.9F;
  }
  if (!op.AllowSceneActivation()) return false;
  Activate(request);
  return true;
}

void SceneManager::Activate(Request& request) {
  AsyncOperation& op = *request.op;
  if (request.mode == LoadSceneMode::Single) {
    while (!m_scenes.empty()) Unload(*m_scenes.back());
  }
  // In single mode the old scenes are gone by now. With A and B loaded and B active, loading C
  // changes the active scene from B to A, from A to null, and then from null to C.
  m_scenes.push_back(std::make_unique<Scene>(m_world, op.SceneName(), ++m_lastHandle));
  Scene& scene = *m_scenes.back();
  {
    // Build, let the container install and inject, then wake everything up.
    World::ConstructionScope scope(m_world);
    m_builders.at(op.SceneName())(scene);
    scene.m_loaded = true;
    m_objectsCreated.Raise(scene);
  }
  m_objectsAwoken.Raise(scene);
  if (m_active == nullptr || request.mode == LoadSceneMode::Single) ChangeActive(&scene);
  m_world.GetTime().MarkLevelLoaded();
  // The operation's result is filled in before the events, so their handlers can already read it.
  op.m_scene = &scene;
  op.m_progress = 1.0F;
  op.m_done = true;
  m_sceneLoaded.Raise(scene, request.mode);
  op.m_completed.Raise(op);
}

void SceneManager::Unload(Scene& scene) {
  scene.m_loaded = false;
  m_world.DestroySceneObjects(scene);
  // Searched only after the objects are destroyed, since their callbacks may add scenes and move
  // the vector's storage.
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  // Keeps the scene alive, though no longer listed, until the handlers below have received their
  // reference to it.
  std::unique_ptr<Scene> owned = std::move(*it);
  m_scenes.erase(it);
  // The scene loaded last takes over: closing a popup scene gives the
  // screen beneath it back, not the first scene of the run.
  if (m_active == &scene) ChangeActive(m_scenes.empty() ? nullptr : m_scenes.back().get());
  m_sceneUnloaded.Raise(scene);
}

void SceneManager::UnloadAll() {
  // Dropped requests are not marked done and raise no completion.
  m_pending.clear();
  while (!m_scenes.empty()) Unload(*m_scenes.back());
  m_world.DestroySceneObjects(*m_kept);
}

void SceneManager::ChangeActive(Scene* scene) {
  Scene* previous = m_active;
  // Set before the event, so a handler that asks for the active scene gets the new one.
  m_active = scene;
  m_activeSceneChanged.Raise(previous, scene);
}

}  // namespace sqg
