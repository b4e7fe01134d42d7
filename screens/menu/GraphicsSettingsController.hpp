#pragma once

#include <functional>

namespace sqg {

class Log;

// The graphics setting behind the effects switch: high runs with vertical
// sync; low turns it off and aims at 45 frames per second. The desktop
// platform installs the applier that reaches the window.
class GraphicsSettingsController {
 public:
  struct Settings {
    int vSyncCount = 1;
    int targetFrameRate = -1;
  };
  using Applier = std::function<void(const Settings&)>;

  static void SetGraphicsSettings(bool high, Log* log = nullptr);
  static const Settings& Current() { return CurrentStorage(); }
  static void SetApplier(Applier applier) { ApplierStorage() = std::move(applier); }

 private:
  static Settings& CurrentStorage();
  static Applier& ApplierStorage();
};

}  // namespace sqg
