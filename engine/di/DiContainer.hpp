#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/di/IInitializable.hpp"
#include "engine/di/TypeName.hpp"

namespace sqg {
class GameObject;
class Scene;
class Transform;
class World;
}  // namespace sqg

namespace sqg::di {

class DiContainer;
template <class T>
class MemoryPool;
struct MemoryPoolSettings;

// The injection methods of a class, base class first:
//
//   class GameEngine : public BaseComponent {
//    public:
//     using Injections = di::Inject<&BaseComponent::Construct, &GameEngine::Construct>;
//     void Construct(Hud& hud, std::vector<NotePool*> pools);
//   };
//
// A class without its own list inherits its base's. Parameters resolve as:
// `T&` a required binding, `T*` an optional one (nullptr if unbound),
// `std::vector<T*>` every binding of T, `DiContainer&` the container.
template <auto... Methods>
struct Inject {
  template <class T>
  static void Apply(T& object, DiContainer& container);
  template <class T>
  static void ApplyTo(Component& component, DiContainer& container) {
    Apply<T>(static_cast<T&>(component), container);
  }
};

// The contracts a class is bound as by BindInterfacesAndSelfTo / BindInterfacesTo:
//   using Interfaces = di::InterfaceList<IAsyncComponent, di::IInitializable>;
template <class... Is>
struct InterfaceList {};

// Thrown when a required type has no binding.
class ResolveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

struct Binding;

template <class T>
struct IsVectorOfPointers : std::false_type {};
template <class T>
struct IsVectorOfPointers<std::vector<T*>> : std::true_type {
  using Element = T;
};

template <class T>
concept HasInterfaces = requires {
  typename T::Interfaces;
};

}  // namespace detail

enum class BindScope { Single, Transient };

// One binding under construction; every call returns the builder. The
// concrete type C is the first contract until To<C>() names another.
template <class C, class... Contracts>
class ConcreteBinder;

// A dependency-injection container: bindings of contract types to the way
// their instance is made, a parent chain looked up when a type is not bound
// here, and ownership of the plain objects it made (freed last made first).
class DiContainer {
 public:
  // `scene`: where new objects of component bindings go (nullptr: the kept-objects scene).
  DiContainer(World& world, std::vector<DiContainer*> parents = {}, Scene* scene = nullptr);
  ~DiContainer();
  DiContainer(const DiContainer&) = delete;
  DiContainer& operator=(const DiContainer&) = delete;

  World& GetWorld() const { return m_world; }
  const std::vector<DiContainer*>& Parents() const { return m_parents; }

  // Bind<IFoo>().To<Foo>().AsSingle();  Bind<Foo>().AsSingle().NonLazy();
  // Bind<IFoo, IBar>().To<Foo>() binds one instance as both.
  template <class First, class... Rest>
  ConcreteBinder<First, First, Rest...> Bind();
  // Binds T as itself and as every type of T::Interfaces (if declared).
  template <class T>
  auto BindInterfacesAndSelfTo();
  template <class T>
  auto BindInterfacesTo();
  // Shortcut: Bind<T>().FromInstance(instance).
  template <class T>
  ConcreteBinder<T, T> BindInstance(T& instance);

  // Required; throws ResolveError naming the type.
  template <class T>
  T& Resolve();
  // nullptr when unbound here and in every parent.
  template <class T>
  T* TryResolve();
  // Every binding of T: this container's in binding order, then the parents'.
  template <class T>
  std::vector<T*> ResolveAll();
  template <class T>
  bool HasBinding() const;

  // Runs T's injection methods (T::Injections) on the object.
  template <class T>
  void Inject(T& object);
  // Runs the injection of every component of the object and its children
  // that has not been injected yet.
  void InjectGameObject(GameObject& root);
  // Injected before initialisation (ResolveRoots), in queue order; a Queue
  // call after ResolveRoots injects at once.
  template <class T>
  void QueueForInject(T& object);

  // A new plain object: constructed with `args`, injected, owned by the container.
  template <class T, class... Args>
  T& Instantiate(Args&&... args);
  // A copy of the template under `parent` (nullptr: a root of the container's
  // scene), every component injected before Awake. With active false the
  // copy's root is deactivated before anything awakes.
  GameObject& InstantiatePrefab(const Prefab& prefab, Transform* parent = nullptr,
                                bool active = true);
  // A new object with a new T component, injected before Awake.
  template <class T, class... Args>
  T& InstantiateComponentOnNewGameObject(std::string name = {}, Transform* parent = nullptr,
                                         Args&&... args);

  // A pool of T components (engine/di/MemoryPool.hpp), bound as
  // MemoryPool<T>, made with its initial items when the roots are resolved.
  // Several pools of one T may be bound; ResolveAll gives them in order.
  template <class T>
  auto BindMemoryPool(MemoryPoolSettings settings);
  // A Factory<T, Args...> (engine/di/Factory.hpp), bound as itself, single.
  template <class T, class... Args>
  void BindFactory(Prefab prefab = {}, Transform* parent = nullptr);

  // Calls `method` on `object` with its parameters resolved from this container.
  template <class T, class R, class B, class... Ps>
  void Call(T& object, R (B::*method)(Ps...));

  // After the installers ran: injects the queued objects, then makes the
  // NonLazy bindings, in binding order.
  void ResolveRoots();
  // Calls Initialize on every initialisation hook made so far (making the
  // single bindings of IInitializable types first); later ones initialise
  // as they are made.
  void InitializeAll();
  bool IsInitialized() const { return m_initialized; }

  // The scene that new objects of this container belong to.
  Scene& TargetScene() const;

  // --- used by the binders ---
  detail::Binding& AddBinding();
  void* Instance(detail::Binding& binding);
  void Adopt(void* object, void (*deleter)(void*));
  void RegisterInitializable(IInitializable& initializable);

 private:
  template <class P>
  decltype(auto) ResolveParameter();
  detail::Binding* FindBinding(std::type_index contract) const;
  void* ResolveRaw(std::type_index contract, const std::string& typeName, bool required);
  void CollectAll(std::type_index contract, std::vector<void*>& out);

  World& m_world;
  std::vector<DiContainer*> m_parents;
  Scene* m_scene;
  std::vector<std::unique_ptr<detail::Binding>> m_bindings;
  std::vector<std::unique_ptr<void, void (*)(void*)>> m_owned;
  std::vector<std::function<void()>> m_injectQueue;
  std::vector<IInitializable*> m_initializables;
  // Names of what is being made, for error messages. Each points at a name
  // that outlives the making (a type's, a binding's, an object's).
  std::vector<const std::string*> m_building;
  bool m_rootsResolved = false;
  bool m_initialized = false;
};

namespace detail {

struct Binding {
  struct Contract {
    std::type_index type;
    void* (*cast)(void* concrete);
  };
  std::vector<Contract> contracts;
  std::string concreteName;
  std::function<void*(DiContainer&, Binding&)> make;  // returns the concrete object
  BindScope scope = BindScope::Single;
  bool nonLazy = false;
  IInitializable* (*asInitializable)(void* concrete) =
      nullptr;               // set when the concrete type is one
  void* instance = nullptr;  // the single instance once made
  bool making = false;       // cycle guard
  // Settings of object-making bindings.
  Prefab prefab;
  Transform* parent = nullptr;
  std::string objectName;
};

}  // namespace detail

template <class C, class... Contracts>
class ConcreteBinder {
 public:
  ConcreteBinder(DiContainer& container, detail::Binding& binding)
      : m_container(container), m_binding(binding) {
    SetContracts();
    FromNew();
  }

  // Names the concrete type made for the contracts.
  template <class D>
  ConcreteBinder<D, Contracts...> To() {
    return ConcreteBinder<D, Contracts...>(m_container, m_binding);
  }

  // Plain types: a new object (default constructor); component types: a new
  // object with a new component (FromNewComponentOnNewGameObject).
  ConcreteBinder& FromNew() {
    if constexpr (std::is_base_of_v<Component, C>) {
      return FromNewComponentOnNewGameObject();
    } else {
      m_binding.make = [](DiContainer& c, detail::Binding&) -> void* {
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
          return &c.Instantiate<C>();
        } else {
          throw ResolveError("No way to make " + TypeName<C>() +
                             ": bind it To<> a concrete type or FromInstance");
        }
      };
      return *this;
    }
  }
  // An existing object; not owned, not injected (QueueForInject it if needed).
  ConcreteBinder& FromInstance(C& instance) {
    C* p = &instance;
    m_binding.make = [p](DiContainer&, detail::Binding&) -> void* { return p; };
    return AsSingle();
  }
  // An object the container takes ownership of; not injected unless queued.
  ConcreteBinder& FromInstance(std::unique_ptr<C> instance) {
    C* p = instance.release();
    m_container.Adopt(p, [](void* q) { delete static_cast<C*>(q); });
    return FromInstance(*p);
  }
  // Made by a function (a factory method); the container takes ownership and injects it.
  ConcreteBinder& FromMethod(std::function<std::unique_ptr<C>(DiContainer&)> method) {
    m_binding.make = [method = std::move(method)](DiContainer& c, detail::Binding&) -> void* {
      std::unique_ptr<C> made = method(c);
      if (!made) throw ResolveError("Factory method of " + TypeName<C>() + " returned nothing");
      C* p = made.release();
      c.Adopt(p, [](void* q) { delete static_cast<C*>(q); });
      c.Inject(*p);
      if constexpr (std::is_base_of_v<IInitializable, C>) c.RegisterInitializable(*p);
      return p;
    };
    return *this;
  }
  ConcreteBinder& FromNewComponentOnNewGameObject() {
    static_assert(std::is_base_of_v<Component, C>,
                  "FromNewComponentOnNewGameObject needs a Component type");
    m_binding.make = [](DiContainer& c, detail::Binding& b) -> void* {
      if constexpr (std::is_abstract_v<C> || !std::is_default_constructible_v<C>) {
        throw ResolveError("No way to make " + TypeName<C>() +
                           ": bind it To<> a concrete type or FromInstance");
      } else {
        return &c.InstantiateComponentOnNewGameObject<C>(b.objectName, b.parent);
      }
    };
    return *this;
  }
  // The C component of a new copy of the template (throws if it has none).
  ConcreteBinder& FromComponentInNewPrefab(Prefab prefab) {
    static_assert(std::is_polymorphic_v<C>,
                  "FromComponentInNewPrefab needs a component or interface type");
    m_binding.prefab = std::move(prefab);
    m_binding.make = [](DiContainer& c, detail::Binding& b) -> void* {
      GameObject& root = c.InstantiatePrefab(b.prefab, b.parent);
      if (!b.objectName.empty()) root.SetName(b.objectName);
      C* found = root.GetComponentInChildren<C>(true);
      if (found == nullptr)
        throw ResolveError("Template " + b.prefab.Name() + " has no " + TypeName<C>());
      return found;
    };
    return *this;
  }
  // A new C component on an existing object.
  ConcreteBinder& FromNewComponentOn(GameObject& object) {
    static_assert(std::is_base_of_v<Component, C>, "FromNewComponentOn needs a Component type");
    GameObject* go = &object;
    m_binding.make = [go](DiContainer& c, detail::Binding&) -> void* {
      C& made = go->AddComponent<C>();
      c.InjectGameObject(*go);
      return &made;
    };
    return *this;
  }
  ConcreteBinder& UnderTransform(Transform& parent) {
    m_binding.parent = &parent;
    return *this;
  }
  ConcreteBinder& WithGameObjectName(std::string name) {
    m_binding.objectName = std::move(name);
    return *this;
  }
  ConcreteBinder& AsSingle() {
    m_binding.scope = BindScope::Single;
    return *this;
  }
  ConcreteBinder& AsCached() { return AsSingle(); }
  ConcreteBinder& AsTransient() {
    m_binding.scope = BindScope::Transient;
    return *this;
  }
  // Made when the container resolves its roots instead of on first use.
  ConcreteBinder& NonLazy() {
    m_binding.nonLazy = true;
    return *this;
  }
  ConcreteBinder& Lazy() {
    m_binding.nonLazy = false;
    return *this;
  }

 private:
  template <class K>
  static void* CastTo(void* p) {
    return static_cast<K*>(static_cast<C*>(p));
  }
  void SetContracts() {
    static_assert((std::is_base_of_v<Contracts, C> && ...),
                  "The concrete type must derive from every contract");
    m_binding.contracts = {detail::Binding::Contract{TypeKey<Contracts>(), &CastTo<Contracts>}...};
    m_binding.concreteName = TypeName<C>();
    if constexpr (std::is_base_of_v<IInitializable, C>) {
      m_binding.asInitializable = [](void* p) -> IInitializable* { return static_cast<C*>(p); };
    } else {
      m_binding.asInitializable = nullptr;
    }
  }

  DiContainer& m_container;
  detail::Binding& m_binding;
};

// --- DiContainer templates ---

template <class First, class... Rest>
ConcreteBinder<First, First, Rest...> DiContainer::Bind() {
  return ConcreteBinder<First, First, Rest...>(*this, AddBinding());
}

namespace detail {
template <class T, class List>
struct SelfAndInterfaces;
template <class T, class... Is>
struct SelfAndInterfaces<T, InterfaceList<Is...>> {
  static ConcreteBinder<T, T, Is...> Bind(DiContainer& c) {
    return ConcreteBinder<T, T, Is...>(c, c.AddBinding());
  }
  static ConcreteBinder<T, Is...> BindInterfacesOnly(DiContainer& c) {
    return ConcreteBinder<T, Is...>(c, c.AddBinding());
  }
};
}  // namespace detail

template <class T>
auto DiContainer::BindInterfacesAndSelfTo() {
  if constexpr (detail::HasInterfaces<T>) {
    return detail::SelfAndInterfaces<T, typename T::Interfaces>::Bind(*this);
  } else {
    return ConcreteBinder<T, T>(*this, AddBinding());
  }
}

template <class T>
auto DiContainer::BindInterfacesTo() {
  static_assert(detail::HasInterfaces<T>, "BindInterfacesTo needs T::Interfaces");
  return detail::SelfAndInterfaces<T, typename T::Interfaces>::BindInterfacesOnly(*this);
}

template <class T>
ConcreteBinder<T, T> DiContainer::BindInstance(T& instance) {
  auto binder = Bind<T>();
  binder.FromInstance(instance);
  return binder;
}

template <class T>
T& DiContainer::Resolve() {
  return *static_cast<T*>(ResolveRaw(TypeKey<T>(), TypeName<T>(), true));
}

template <class T>
T* DiContainer::TryResolve() {
  return static_cast<T*>(ResolveRaw(TypeKey<T>(), TypeName<T>(), false));
}

template <class T>
std::vector<T*> DiContainer::ResolveAll() {
  std::vector<void*> raw;
  CollectAll(TypeKey<T>(), raw);
  std::vector<T*> out;
  out.reserve(raw.size());
  for (void* p : raw) out.push_back(static_cast<T*>(p));
  return out;
}

template <class T>
bool DiContainer::HasBinding() const {
  if (FindBinding(TypeKey<T>()) != nullptr) return true;
  for (const DiContainer* p : m_parents) {
    if (p->HasBinding<T>()) return true;
  }
  return false;
}

template <class P>
decltype(auto) DiContainer::ResolveParameter() {
  using Bare = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<Bare, DiContainer>) {
    return static_cast<DiContainer&>(*this);
  } else if constexpr (std::is_pointer_v<Bare>) {
    return TryResolve<std::remove_cv_t<std::remove_pointer_t<Bare>>>();
  } else if constexpr (detail::IsVectorOfPointers<Bare>::value) {
    return ResolveAll<std::remove_cv_t<typename detail::IsVectorOfPointers<Bare>::Element>>();
  } else if constexpr (std::is_lvalue_reference_v<P>) {
    return static_cast<Bare&>(Resolve<Bare>());
  } else {
    return Bare(Resolve<Bare>());
  }
}

template <class T, class R, class B, class... Ps>
void DiContainer::Call(T& object, R (B::*method)(Ps...)) {
  static_assert(std::is_base_of_v<B, T>, "Injection method of an unrelated class");
  // Braced initialisation keeps the parameters resolved left to right, so a
  // missing binding is reported for the first parameter that lacks one.
  std::tuple<decltype(ResolveParameter<Ps>())...> args{ResolveParameter<Ps>()...};
  std::apply(
      [&](auto&&... a) { (static_cast<B&>(object).*method)(std::forward<decltype(a)>(a)...); },
      args);
}

template <auto... Methods>
template <class T>
void Inject<Methods...>::Apply(T& object, DiContainer& container) {
  (container.Call(object, Methods), ...);
}

template <class T>
void DiContainer::Inject(T& object) {
  if constexpr (std::is_base_of_v<Component, T>) {
    static_cast<Component&>(object).RunInjection(*this);
  } else if constexpr (requires { typename T::Injections; }) {
    m_building.push_back(&TypeName<T>());
    T::Injections::template Apply<T>(object, *this);
    m_building.pop_back();
  }
}

template <class T>
void DiContainer::QueueForInject(T& object) {
  T* p = &object;
  if (m_rootsResolved) {
    Inject(*p);
    return;
  }
  m_injectQueue.push_back([this, p] { Inject(*p); });
}

template <class T, class... Args>
T& DiContainer::Instantiate(Args&&... args) {
  static_assert(!std::is_base_of_v<Component, T>,
                "Components are made on objects: InstantiateComponentOnNewGameObject");
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  T* p = made.release();
  Adopt(p, [](void* q) { delete static_cast<T*>(q); });
  Inject(*p);
  if constexpr (std::is_base_of_v<IInitializable, T>) RegisterInitializable(*p);
  return *p;
}

}  // namespace sqg::di

#include "engine/core/World.hpp"

namespace sqg::di {

template <class T, class... Args>
T& DiContainer::InstantiateComponentOnNewGameObject(std::string name, Transform* parent,
                                                    Args&&... args) {
  World::ConstructionScope scope(m_world);
  GameObject& go = TargetScene().CreateGameObject(name.empty() ? TypeName<T>() : std::move(name));
  if (parent != nullptr) go.GetTransform().SetParent(parent, false);
  T& made = go.AddComponent<T>(std::forward<Args>(args)...);
  InjectGameObject(go);
  if constexpr (std::is_base_of_v<IInitializable, T>) RegisterInitializable(made);
  return made;
}

}  // namespace sqg::di
