#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "framework/scenes/IAsyncComponent.hpp"
#include "framework/session/IRemoteFlags.hpp"
#include "framework/wiring/BaseComponent.hpp"
#include "services/remote_config/IRemoteConfig.hpp"

namespace sqg {

class AsyncManager;
class IAnalyticsManager;
class Paths;
class RemoteConfigClient;
class RemoteSettings;

// The values the maker can change without a new build. At start-up it waits
// for analytics, installs the in-app defaults, fetches and activates the
// remote document and then reports itself loaded ("RemoteConfig"). Values
// are read afresh from the client on every call.
//
// Bind it on an object that survives scene changes:
//   Container().BindInterfacesAndSelfTo<RemoteConfigManager>()
//       .FromNewComponentOnNewGameObject().AsSingle().NonLazy();
// The client is taken from the container when bound, else made from the
// settings file config/remote_config.json of the content folder.
class RemoteConfigManager : public BaseComponent,
                            public IAsyncComponent,
                            public IRemoteFlags,
                            public IRemoteConfig,
                            public di::IInitializable {
 public:
  static constexpr const char* COMPONENT_NAME = "RemoteConfig";

  RemoteConfigManager();
  ~RemoteConfigManager() override;

  void Construct(IAnalyticsManager& analyticsManager, AsyncManager& asyncManager);
  void ConstructClient(Paths* paths, RemoteConfigClient* client);
  using Injections = di::Inject<&BaseComponent::Construct, &RemoteConfigManager::Construct,
                                &RemoteConfigManager::ConstructClient>;
  using Interfaces =
      di::InterfaceList<IAsyncComponent, IRemoteFlags, IRemoteConfig, di::IInitializable>;

  void Initialize() override;

  std::string GetStringValue(const std::string& key) const override;
  bool GetBooleanValue(const std::string& key) const override;
  std::int64_t GetLongValue(const std::string& key) const override;

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;
  bool GetBool(const std::string& key) const override { return GetBooleanValue(key); }

  // The client in use; null before Initialize.
  RemoteConfigClient* Client() const { return m_defaultInstance; }
  // The engine's remote settings, fed by the same document (song-list
  // promotion); null before Initialize.
  RemoteSettings* EngineRemoteSettings() const { return m_remoteSettings.get(); }

 protected:
  void Awake() override;

 private:
  Routine Co_Load();
  void OnFetched();
  void EnsureClient();
  // The testing-mode log, from the const readers.
  void DevLog(const std::string& message) const;

  IAnalyticsManager* m_analyticsManager = nullptr;
  IAsyncManager* m_asyncManager = nullptr;
  std::unique_ptr<RemoteConfigClient> m_ownClient;
  RemoteConfigClient* m_boundClient = nullptr;
  RemoteConfigClient* m_defaultInstance = nullptr;
  Paths* m_paths = nullptr;
  std::unique_ptr<RemoteSettings> m_remoteSettings;
  bool m_isLoaded = false;
  Signal<IAsyncComponent&> m_onLoaded;
};

}  // namespace sqg
