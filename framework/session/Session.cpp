#include "framework/session/Session.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "framework/scenes/IAsyncManager.hpp"
#include "framework/session/IRemoteFlags.hpp"

namespace sqg {

// The session stays registered until the process ends. It does not
// unregister here: at shutdown the manager (owned by the project container)
// may already be gone.
Session::~Session() = default;

void Session::AddMeToTheManager(IAsyncManager& asyncManager) {
  m_asyncManager = &asyncManager;
  asyncManager.AddAsyncComponent(*this);
}

void Session::Construct(IAsyncManager& asyncManager, IRemoteFlags* remoteConfig) {
  m_remoteConfig = remoteConfig;
  AddMeToTheManager(asyncManager);
}

void Session::Awake() {
  GetWorld().DontDestroyOnLoad(GetGameObject());
}

void Session::Initialize() {
  GetWorld().GetLog().Info("SessionData initialized LastSkinLoaded: " +
                           std::to_string(m_sessionData.lastSkinLoaded));
  m_sessionData.InitValues();
  StartCoroutine("Co_WaitForRemoteConfig", Co_WaitForRemoteConfig());
}

Routine Session::Co_WaitForRemoteConfig() {
  co_await WaitUntil([this] { return m_remoteConfig != nullptr && m_remoteConfig->IsLoaded(); });
  FinishLoading();
}

void Session::FinishLoading() {
  // The flag goes first: the manager files the component as it is raised.
  m_isLoaded = true;
  m_sessionData.experimentLessAds = m_remoteConfig->GetBool(kLessIntrusiveAdsKey);
  m_onLoaded.Raise(*this);
}

}  // namespace sqg
