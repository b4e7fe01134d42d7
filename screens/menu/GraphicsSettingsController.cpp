/*
 * Keeps a single graphics setting for the whole process and hands it to whatever applier is
 * installed, so callers need to know nothing about the window.
 */
#include "screens/menu/GraphicsSettingsController.hpp"

#include "engine/core/Log.hpp"

namespace sqg {

GraphicsSettingsController::Settings& GraphicsSettingsController::CurrentStorage() {
  static Settings settings;
  return settings;
}

GraphicsSettingsController::Applier& GraphicsSettingsController::ApplierStorage() {
  static Applier applier;
  return applier;
}

void GraphicsSettingsController::SetGraphicsSettings(bool high, Log* log) {
  Settings& settings = CurrentStorage();
  if (high) {
    settings.vSyncCount = 1;
  } else {
    settings.vSyncCount = 0;
    settings.targetFrameRate = 45;
  }
  if (log != nullptr)
    log->Info(std::string("SetGraphicsSettings to high = ") + (high ? "True" : "False"));
  // Calling an empty std::function throws, so with no applier installed the setting is only
  // stored.
  if (ApplierStorage()) ApplierStorage()(settings);
}

}  // namespace sqg
