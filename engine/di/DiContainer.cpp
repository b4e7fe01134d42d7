/*
 * Turns a requested type into an object: a lookup finds the binding, Instance runs its maker or
 * reuses the stored result, and the contract's cast yields the pointer the caller expects. Makers
 * that inject come back here for their parameters, so these calls nest, and m_building tracks the
 * nesting for error messages. Binding comes first, then ResolveRoots, then InitializeAll; after
 * each of those two, late arrivals are handled at once instead of being collected.
 */
#include "engine/di/DiContainer.hpp"

#include <algorithm>

namespace sqg::di {

DiContainer::DiContainer(World& world, std::vector<DiContainer*> parents, Scene* scene)
    : m_world(world), m_parents(std::move(parents)), m_scene(scene) {
  // A root container offers the engine itself, so services can reach time,
  // scenes and the log through injection.
  if (m_parents.empty()) BindInstance(world);
}

// Pops one by one because a vector does not promise the order in which it destroys its elements.
DiContainer::~DiContainer() {
  // Last made first: later objects may refer to earlier ones.
  while (!m_owned.empty()) m_owned.pop_back();
}

detail::Binding& DiContainer::AddBinding() {
  // Held by pointer so that references kept by binders and by Instance survive growth of the
  // vector.
  m_bindings.push_back(std::make_unique<detail::Binding>());
  return *m_bindings.back();
}

void DiContainer::Adopt(void* object, void (*deleter)(void*)) {
  m_owned.emplace_back(object, deleter);
}

void DiContainer::RegisterInitializable(IInitializable& initializable) {
  // One object can arrive twice, from Instantiate and again from Instance; this check keeps
  // Initialize to one call.
  if (std::find(m_initializables.begin(), m_initializables.end(), &initializable) !=
      m_initializables.end())
    return;
  m_initializables.push_back(&initializable);
  if (m_initialized) initializable.Initialize();
}

Scene& DiContainer::TargetScene() const {
  return m_scene != nullptr ? *m_scene : m_world.Scenes().KeptObjectsScene();
}

detail::Binding* DiContainer::FindBinding(std::type_index contract) const {
  // The first match wins: with two bindings of one contract, Resolve uses the earlier, while
  // CollectAll returns both.
  for (const auto& binding : m_bindings) {
    for (const auto& c : binding->contracts) {
      if (c.type == contract) return binding.get();
    }
  }
  return nullptr;
}

namespace {
void* CastFor(const detail::Binding& binding, std::type_index contract, void* concrete) {
  for (const auto& c : binding.contracts) {
    // With multiple inheritance a base may sit at another address than the concrete object, so the
    // void pointer must be converted before it is read as the contract.
    if (c.type == contract) return c.cast(concrete);
  }
  return nullptr;
}
}  // namespace

void* DiContainer::Instance(detail::Binding& binding) {
  if (binding.scope == BindScope::Single && binding.instance != nullptr) return binding.instance;
  // If A needs B& and B needs A&, making A reaches A again with the flag still set and throws here
  // instead of recursing forever.
  if (binding.making)
    throw ResolveError("Circular dependency while making " + binding.concreteName);
  binding.making = true;
  m_building.push_back(&binding.concreteName);
  void* made = nullptr;
  try {
    World::ConstructionScope scope(m_world);
    made = binding.make(*this, binding);
  } catch (...) {
    binding.making = false;
    m_building.pop_back();
    throw;
  }
  binding.making = false;
  m_building.pop_back();
  // Covers makers that do not register their result themselves, such as FromInstance.
  if (binding.asInitializable != nullptr) RegisterInitializable(*binding.asInitializable(made));
  if (binding.scope == BindScope::Single) binding.instance = made;
  return made;
}

void* DiContainer::ResolveRaw(std::type_index contract, const std::string& typeName,
                              bool required) {
  if (detail::Binding* binding = FindBinding(contract))
    return CastFor(*binding, contract, Instance(*binding));
  // Parents are asked as optional, so the error comes from the container first asked, after every
  // parent has failed.
  for (DiContainer* parent : m_parents) {
    if (void* found = parent->ResolveRaw(contract, typeName, false)) return found;
  }
  if (!required) return nullptr;
  std::string message = "Unable to resolve " + typeName;
  if (!m_building.empty()) message += " while building " + *m_building.back();
  throw ResolveError(message);
}

void DiContainer::CollectAll(std::type_index contract, std::vector<void*>& out) {
  // Making an instance may add bindings, so the size is read again each round.
  for (std::size_t i = 0; i < m_bindings.size(); ++i) {
    detail::Binding& binding = *m_bindings[i];
    for (const auto& c : binding.contracts) {
      if (c.type == contract) out.push_back(c.cast(Instance(binding)));
    }
  }
  for (DiContainer* parent : m_parents) parent->CollectAll(contract, out);
}

void DiContainer::InjectGameObject(GameObject& root) {
  // Index loops: a Construct may add components or children.
  for (std::size_t i = 0; i < root.Components().size(); ++i) {
    Component& c = *root.Components()[i];
    if (c.NeedsInjection()) {
      m_building.push_back(&root.Name());
      try {
        c.RunInjection(*this);
      } catch (...) {
        m_building.pop_back();
        throw;
      }
      m_building.pop_back();
    }
  }
  const std::vector<Transform*> children = root.GetTransform().Children();
  for (Transform* child : children) InjectGameObject(child->GetGameObject());
}

GameObject& DiContainer::InstantiatePrefab(const Prefab& prefab, Transform* parent, bool active) {
  World::ConstructionScope scope(m_world);
  GameObject& root = TargetScene().CreateGameObject(prefab.Name());
  if (parent != nullptr) root.GetTransform().SetParent(parent, false);
  prefab.Build(root);
  // Comes before the scope closes, so the copy is already inactive when waking is decided.
  if (!active) root.SetActive(false);
  InjectGameObject(root);
  return root;
}

void DiContainer::ResolveRoots() {
  World::ConstructionScope scope(m_world);
  // Set first, so that an object queued during the injections below is injected immediately.
  m_rootsResolved = true;
  // Queued objects first: NonLazy services may use them in their injection.
  std::vector<std::function<void()>> queue;
  queue.swap(m_injectQueue);
  for (auto& inject : queue) inject();
  for (std::size_t i = 0; i < m_bindings.size(); ++i) {
    if (m_bindings[i]->nonLazy) Instance(*m_bindings[i]);
  }
}

void DiContainer::InitializeAll() {
  if (m_initialized) return;
  {
    World::ConstructionScope scope(m_world);
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
      detail::Binding& binding = *m_bindings[i];
      if (binding.asInitializable != nullptr && binding.scope == BindScope::Single)
        Instance(binding);
    }
  }
  // Set only now, so hooks made above were just collected and their construction scope has closed
  // before any Initialize runs.
  m_initialized = true;
  // Index loop: an Initialize may make further hooks, which then run at once.
  const std::size_t count = m_initializables.size();
  // With three hooks, a fourth made by the second runs inside RegisterInitializable; the fixed
  // count of 3 keeps it from running again here.
  for (std::size_t i = 0; i < count; ++i) m_initializables[i]->Initialize();
}

}  // namespace sqg::di
