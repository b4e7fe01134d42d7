#pragma once

#include <string>

namespace sqg {

class INativeBridge;
class LaunchExtras;

// The few device services the game uses without holding a bridge: the song
// list's toast, the package check and the launch extras. The toast goes to
// the bridge of the run, which NativeBridgeFactory's caller registers with
// SetBridge (nothing is shown before that).
class NativeUtils {
 public:
  static void SetBridge(INativeBridge* bridge);
  static void ShowToast(const std::string& toastString);
  static bool CheckPackageAppIsPresent(const std::string& package);
  // The launch extra `key`; empty text when it is absent.
  static std::string GetStringExtra(const LaunchExtras& extras, const std::string& key);

 private:
  static INativeBridge* s_bridge;
};

}  // namespace sqg
