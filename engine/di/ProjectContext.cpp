#include "engine/di/ProjectContext.hpp"

#include "engine/core/World.hpp"
#include "engine/di/SceneContext.hpp"

namespace sqg::di {

ProjectContext::ProjectContext(World& world) : m_world(world), m_container(world) {
  auto& scenes = world.Scenes();
  m_subscriptions.push_back(
      scenes.SceneObjectsCreated().Subscribe([this](Scene& s) { OnSceneObjectsCreated(s); }));
  m_subscriptions.push_back(
      scenes.SceneObjectsAwoken().Subscribe([this](Scene& s) { OnSceneObjectsAwoken(s); }));
  m_subscriptions.push_back(
      scenes.SceneUnloaded().Subscribe([this](Scene& s) { OnSceneUnloaded(s); }));
  m_subscriptions.push_back(world.FrameBegun().Subscribe([this](double) { m_retired.clear(); }));
}

ProjectContext::~ProjectContext() {
  // The shutdown unloads the scenes through the handlers, which end after it.
  m_world.Shutdown();
  m_subscriptions.clear();
  m_sceneContainers.clear();
  // Unloaded last to first, so children go before the containers they read from.
  m_retired.clear();
}

void ProjectContext::Install() {
  for (auto& installer : m_installers) {
    installer->SetContainer(m_container);
    installer->InstallBindings();
  }
  m_container.ResolveRoots();
  m_container.InitializeAll();
}

DiContainer* ProjectContext::ContainerOf(const Scene& scene) const {
  const auto it = m_sceneContainers.find(scene.Handle());
  return it == m_sceneContainers.end() ? nullptr : it->second.get();
}

DiContainer& ProjectContext::DefaultSceneParent() {
  return m_defaultParent != nullptr ? *m_defaultParent : m_container;
}

void ProjectContext::OnSceneObjectsCreated(Scene& scene) {
  auto* context = scene.FindObjectOfType<SceneContext>(true);
  if (context == nullptr) return;

  NextSceneSettings settings;
  if (m_hasNext) settings = std::move(m_next);
  m_next = {};
  m_hasNext = false;

  std::vector<DiContainer*> parents = settings.parents;
  if (parents.empty()) parents.push_back(settings.noParent ? &m_container : &DefaultSceneParent());

  auto container = std::make_unique<DiContainer>(m_world, parents, &scene);
  DiContainer& c = *container;
  m_sceneContainers[scene.Handle()] = std::move(container);
  context->SetContainer(&c);

  try {
    if (settings.extraBindings) settings.extraBindings(c);
    for (const auto& installer : context->Installers()) {
      installer->SetContainer(c);
      installer->InstallBindings();
    }
    if (settings.extraBindingsLate) settings.extraBindingsLate(c);
    c.ResolveRoots();
    for (GameObject* root : scene.GetRootGameObjects()) c.InjectGameObject(*root);
  } catch (...) {
    // A scene that could not be wired (an installer threw, a binding is
    // missing) must not come to life half injected: its objects are switched
    // off before anything awakes, and the error reaches whoever loaded it.
    for (GameObject* root : scene.GetRootGameObjects()) root->SetActive(false);
    throw;
  }

  if (context->IsParentOfLaterScenes()) {
    m_defaultParent = &c;
    m_defaultParentScene = scene.Handle();
  }
}

void ProjectContext::OnSceneObjectsAwoken(Scene& scene) {
  if (DiContainer* c = ContainerOf(scene)) c->InitializeAll();
}

void ProjectContext::OnSceneUnloaded(Scene& scene) {
  if (scene.Handle() == m_defaultParentScene) {
    m_defaultParent = nullptr;
    m_defaultParentScene = 0;
  }
  // The container's services outlive this unload until the next frame begins:
  // other handlers of the same unload, and at shutdown the kept objects that
  // are destroyed after every scene, may still call into them.
  if (auto it = m_sceneContainers.find(scene.Handle()); it != m_sceneContainers.end()) {
    m_retired.push_back(std::move(it->second));
    m_sceneContainers.erase(it);
  }
}

}  // namespace sqg::di
