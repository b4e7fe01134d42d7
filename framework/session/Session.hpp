#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/di/IInitializable.hpp"
#include "framework/scenes/IAsyncComponent.hpp"
#include "framework/session/SessionData.hpp"

namespace sqg {

class IAsyncManager;
class IRemoteFlags;

// Owns the run's SessionData and counts as loaded once the remote
// configuration has arrived (the record then carries its ads experiment flag).
// Lives for the whole run: its object survives scene changes.
class Session : public Component, public IAsyncComponent, public di::IInitializable {
 public:
  static constexpr const char* COMPONENT_NAME = "SessionData";
  static constexpr const char* kLessIntrusiveAdsKey = "less_intrusive_ads";

  Session() = default;
  ~Session() override;

  SessionData& Data() { return m_sessionData; }
  const SessionData& Data() const { return m_sessionData; }

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;

  // Keeps the remote configuration and registers with the start-up manager.
  // Without a remote configuration the session never reports itself loaded.
  void Construct(IAsyncManager& asyncManager, IRemoteFlags* remoteConfig);
  using Injections = di::Inject<&Session::Construct>;
  using Interfaces = di::InterfaceList<IAsyncComponent, di::IInitializable>;

  // Resets the skin cache and waits, once per frame, for the remote values.
  void Initialize() override;

 protected:
  void Awake() override;

 private:
  Routine Co_WaitForRemoteConfig();
  void FinishLoading();

  SessionData m_sessionData;
  bool m_isLoaded = false;
  Signal<IAsyncComponent&> m_onLoaded;
  IAsyncManager* m_asyncManager = nullptr;
  IRemoteFlags* m_remoteConfig = nullptr;
};

}  // namespace sqg
