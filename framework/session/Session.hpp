#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.hpp"
#include "framework/scenes/IAsyncComponent.hpp"
#include "framework/session/SessionData.hpp"

namespace sqg {

class IAsyncManager;
class IRemoteFlags;

// Owns the run's SessionData and counts as loaded once the remote
// configuration has arrived (the record then carries its ads experiment flag).
class Session : public IAsyncComponent {
 public:
  static constexpr const char* COMPONENT_NAME = "SessionData";
  static constexpr const char* kLessIntrusiveAdsKey = "less_intrusive_ads";

  using LogSink = std::function<void(const std::string&)>;

  explicit Session(LogSink log = {});
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SessionData& Data() { return m_sessionData; }
  const SessionData& Data() const { return m_sessionData; }

  bool IsLoaded() const override { return m_isLoaded; }
  std::string Name() const override { return COMPONENT_NAME; }
  Event<IAsyncComponent&>& OnLoaded() override { return m_onLoaded; }
  void AddMeToTheManager(IAsyncManager& asyncManager) override;

  // Keeps the remote configuration and registers with the start-up manager.
  void Construct(IAsyncManager& asyncManager, IRemoteFlags& remoteConfig);
  // Resets the skin cache and starts waiting for the remote configuration.
  void Initialize();
  // Called once per frame: finishes loading as soon as the remote
  // configuration reports itself loaded.
  void Update();

 private:
  SessionData m_sessionData;
  bool m_isLoaded = false;
  bool m_waitingForRemoteConfig = false;
  Signal<IAsyncComponent&> m_onLoaded;
  IAsyncManager* m_asyncManager = nullptr;
  IRemoteFlags* m_remoteConfig = nullptr;
  LogSink m_log;
};

}  // namespace sqg
