#include "songs/native/BaseNativeBridge.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "engine/net/WebRequest.hpp"
#include "framework/save/ISaveData.hpp"

namespace sqg {

namespace {

constexpr double kProbeTimeoutSeconds = 1.0;

Routine Co_ProbeConnectivity(std::string url, std::function<void(bool)> action) {
  auto request = std::make_unique<WebRequest>(std::move(url), kProbeTimeoutSeconds);
  request->SendWebRequest();
  // A plain pointer in the wait: the routine owns the request meanwhile.
  WebRequest* const pending = request.get();
  co_await WaitUntil([pending] { return pending->IsDone(); });
  if (action) action(request->Response().error.empty());
}

}  // namespace

BaseNativeBridge::BaseNativeBridge(World& world, NativeBridgeSettings settings)
    : m_world(world), m_settings(std::move(settings)) {}

sqg::Log& BaseNativeBridge::GetLog() const { return m_world.GetLog(); }

void BaseNativeBridge::OpenStoreToRate() { m_world.OpenURL(m_settings.storeUrl); }

bool BaseNativeBridge::Vibrate(std::int64_t, int) {
  return m_saveData != nullptr && m_saveData->PlayerValues().vibratorEnabled;
}

void BaseNativeBridge::IsInternetRecheable(Component& component, std::function<void(bool)> action) {
  component.StartCoroutine(Co_ProbeConnectivity(m_settings.connectivityProbeUrl, std::move(action)));
}

}  // namespace sqg
