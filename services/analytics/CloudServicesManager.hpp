#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "framework/scenes/IAsyncComponent.hpp"

namespace sqg {

class AsyncManager;

// Starts the maker's online services; a start-up component that reports
// loaded whatever the outcome of the start.
//   Container().BindInterfacesAndSelfTo<CloudServicesManager>().AsSingle().NonLazy();
class CloudServicesManager : public IAsyncComponent, public di::IInitializable {
 public:
  static constexpr const char* COMPONENT_NAME = "CloudServicesManager";
  // Starts the services for an environment; returns false on failure.
  using Starter = std::function<bool(const std::string& environment)>;

  ~CloudServicesManager() override;

  void Construct(AsyncManager& asyncManager);
  using Injections = di::Inject<&CloudServicesManager::Construct>;
  using Interfaces = di::InterfaceList<IAsyncComponent, di::IInitializable>;

  void Initialize() override;
  // Replaces the start (tests); the default has nothing remote to reach.
  void SetStarter(Starter starter) { m_starter = std::move(starter); }

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;

  std::string environment = "production";

 private:
  IAsyncManager* m_asyncManager = nullptr;
  Starter m_starter;
  bool m_isLoaded = false;
  Signal<IAsyncComponent&> m_onLoaded;
};

}  // namespace sqg
