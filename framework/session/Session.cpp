#include "framework/session/Session.hpp"

#include "framework/scenes/IAsyncManager.hpp"
#include "framework/session/IRemoteFlags.hpp"

namespace sqg {

Session::Session(LogSink log) : m_log(std::move(log)) {}

// The session lives for the whole run; if it goes earlier (tests), the
// manager must not keep a handler on a dead component.
Session::~Session() {
  if (m_asyncManager) m_asyncManager->RemoveAsyncComponent(*this);
}

void Session::AddMeToTheManager(IAsyncManager& asyncManager) {
  m_asyncManager = &asyncManager;
  asyncManager.AddAsyncComponent(*this);
}

void Session::Construct(IAsyncManager& asyncManager, IRemoteFlags& remoteConfig) {
  m_remoteConfig = &remoteConfig;
  AddMeToTheManager(asyncManager);
}

void Session::Initialize() {
  if (m_log) m_log("SessionData initialized LastSkinLoaded: " + std::to_string(m_sessionData.lastSkinLoaded));
  m_sessionData.InitValues();
  m_waitingForRemoteConfig = true;
}

void Session::Update() {
  if (!m_waitingForRemoteConfig || m_remoteConfig == nullptr || !m_remoteConfig->IsLoaded()) return;
  m_waitingForRemoteConfig = false;
  m_isLoaded = true;
  m_sessionData.experimentLessAds = m_remoteConfig->GetBool(kLessIntrusiveAdsKey);
  m_onLoaded.Raise(*this);
}

}  // namespace sqg
