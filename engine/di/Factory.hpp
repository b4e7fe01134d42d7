#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/di/DiContainer.hpp"

namespace sqg::di {

// Makes injected objects on demand. Plain types: Create(args) constructs
// T(args...), injects it and hands it over (std::unique_ptr). Component
// types: a new copy of the template (or, without one, a new object with a
// new T(args...)) under the parent, injected before Awake; returns the component.
//
//   container.BindFactory<Popup>(popupPrefab, &canvas);
//   void Construct(di::Factory<Popup>& popups);  ...  Popup& p = popups.Create();
template <class T, class... Args>
class Factory {
 public:
  static constexpr bool kMakesComponents = std::is_base_of_v<Component, T>;
  using Product = std::conditional_t<kMakesComponents, T&, std::unique_ptr<T>>;

  explicit Factory(DiContainer& container, Prefab prefab = {}, Transform* parent = nullptr)
      : m_container(container), m_prefab(std::move(prefab)), m_parent(parent) {}

  Product Create(Args... args) {
    if constexpr (kMakesComponents) {
      if (m_prefab.IsValid()) {
        GameObject& root = m_container.InstantiatePrefab(m_prefab, m_parent);
        T* found = root.GetComponentInChildren<T>(true);
        if (found == nullptr)
          throw ResolveError("Template " + m_prefab.Name() + " has no " + TypeName<T>());
        return *found;
      }
      return m_container.InstantiateComponentOnNewGameObject<T>({}, m_parent,
                                                                std::forward<Args>(args)...);
    } else {
      auto made = std::make_unique<T>(std::forward<Args>(args)...);
      m_container.Inject(*made);
      return made;
    }
  }

 private:
  DiContainer& m_container;
  Prefab m_prefab;
  Transform* m_parent;
};

// Makes objects of a contract type, typically an interface: Create() returns
// the made object as Contract&, and the concrete type is fixed by the way the
// factory was made, so users of the contract never name it.
//  - FromPrefab<Concrete>: a new copy of the concrete component's template
//    under the parent, injected before Awake; the product is the copy's
//    Concrete component (throws if the template has none).
//  - FromInstance: hands out one existing object every time (a tool or test
//    that scripts the product).
//
//   container.Bind<di::ContractFactory<IPopup>>().FromMethod([&](di::DiContainer& c) {
//     return di::ContractFactory<IPopup>::FromPrefab<VideoPopup>(c, popupPrefab, &hud);
//   }).AsSingle();
//   void Construct(di::ContractFactory<IPopup>* popups);  ...  IPopup& p = popups->Create();
template <class Contract>
class ContractFactory {
 public:
  using Method = std::function<Contract&()>;

  explicit ContractFactory(Method make) : m_make(std::move(make)) {}

  template <class Concrete>
  static std::unique_ptr<ContractFactory> FromPrefab(DiContainer& container, Prefab prefab,
                                                     Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Component, Concrete> && std::is_base_of_v<Contract, Concrete>,
                  "The product of a template is a component implementing the contract");
    return std::make_unique<ContractFactory>(
        [&container, prefab = std::move(prefab), parent]() -> Contract& {
          GameObject& root = container.InstantiatePrefab(prefab, parent);
          Concrete* found = root.GetComponentInChildren<Concrete>(true);
          if (found == nullptr)
            throw ResolveError("Template " + prefab.Name() + " has no " + TypeName<Concrete>());
          return *found;
        });
  }

  static std::unique_ptr<ContractFactory> FromInstance(Contract& instance) {
    return std::make_unique<ContractFactory>([&instance]() -> Contract& { return instance; });
  }

  Contract& Create() { return m_make(); }

 private:
  Method m_make;
};

template <class T, class... Args>
void DiContainer::BindFactory(Prefab prefab, Transform* parent) {
  Bind<Factory<T, Args...>>()
      .FromMethod([prefab = std::move(prefab), parent](DiContainer& c) {
        return std::make_unique<Factory<T, Args...>>(c, prefab, parent);
      })
      .AsSingle();
}

}  // namespace sqg::di
