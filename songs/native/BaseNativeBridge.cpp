#include "songs/native/BaseNativeBridge.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/net/WebRequest.hpp"
#include "framework/save/ISaveData.hpp"
#include "songs/native/NativeUtils.hpp"

namespace sqg {

namespace {

constexpr double kProbeTimeoutSeconds = 1.0;

Routine Co_ProbeConnectivity(std::string url, std::function<void(bool)> action) {
  auto request = std::make_unique<WebRequest>(std::move(url), kProbeTimeoutSeconds);
  // Only whether the server answers counts, not what it sends: a first byte
  // is enough, and an answer that is an error status is still an answer.
  request->SetMaxBytes(1);
  request->SendWebRequest();
  // A plain pointer in the wait: the routine owns the request meanwhile.
  WebRequest* const pending = request.get();
  co_await WaitUntil([pending] { return pending->IsDone(); });
  const WebResponse& response = request->Response();
  if (action)
    action(response.error.empty() || response.result != WebResponse::Result::ConnectionError);
}

}  // namespace

BaseNativeBridge::BaseNativeBridge(World& world, NativeBridgeSettings settings)
    : m_world(world), m_settings(std::move(settings)) {}

sqg::Log& BaseNativeBridge::GetLog() const {
  return m_world.GetLog();
}

void BaseNativeBridge::Publish() {
  NativeUtils::SetBridge(this);
  m_unpublish = m_world.ShuttingDown().Subscribe([] { NativeUtils::SetBridge(nullptr); });
}

void BaseNativeBridge::OpenStoreToRate() {
  m_world.OpenURL(m_settings.storeUrl);
}

bool BaseNativeBridge::Vibrate(std::int64_t, int) {
  return m_saveData->PlayerValues().vibratorEnabled;
}

const std::string& BaseNativeBridge::ProbeUrl() const {
  return m_settings.connectivityProbeUrl.empty() ? m_contentProbeUrl
                                                 : m_settings.connectivityProbeUrl;
}

void BaseNativeBridge::IsInternetRecheable(Component& component, std::function<void(bool)> action) {
  component.StartCoroutine(Co_ProbeConnectivity(ProbeUrl(), std::move(action)));
}

}  // namespace sqg
