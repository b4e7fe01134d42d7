/*
 * Forwards static calls to one shared bridge pointer, which is not owned here; while it is null, a
 * toast is dropped and the package check answers false.
 */
#include "songs/native/NativeUtils.hpp"

#include "engine/core/LaunchExtras.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

INativeBridge* NativeUtils::s_bridge = nullptr;

void NativeUtils::SetBridge(INativeBridge* bridge) {
  // Passing null detaches the bridge again.
  s_bridge = bridge;
}

void NativeUtils::ShowToast(const std::string& toastString) {
  if (s_bridge != nullptr) s_bridge->ShowToast(toastString);
}

bool NativeUtils::CheckPackageAppIsPresent(const std::string& package) {
  return s_bridge != nullptr && s_bridge->CheckPackageAppIsPresent(package);
}

std::string NativeUtils::GetStringExtra(const LaunchExtras& extras, const std::string& key) {
  return extras.GetStringExtra(key).value_or(std::string{});
}

}  // namespace sqg
