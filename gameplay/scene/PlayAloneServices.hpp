#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/di/Installer.hpp"
#include "framework/audio/ISoundFxController.hpp"
#include "framework/localization/ILocalizationManager.hpp"
#include "framework/save/QuietSaveData.hpp"
#include "songs/native/INativeBridge.hpp"

namespace sqg {

namespace di {
class DiContainer;
}

// Quiet stand-ins for the framework's shared services, for a scene that runs
// without the framework scene (the play alone in a tool): a save kept in
// memory and never written (QuietSaveData), texts that fall back to their keys, a bridge to
// no device and sound effects that make no sound.
class QuietLocalization final : public ILocalizationManager {
 public:
  std::string GetLocalizedValue(const std::string&) const override { return {}; }
  std::string GetLanguage() const override { return "en"; }
  void SetFont(ui::Text&) override {}
};

class QuietNativeBridge final : public INativeBridge {
 public:
  void onExit() override {}
  void OpenStoreToRate() override {}
  void OpenMoreGames() override {}
  void OpenEmailAppToSendEmail(const std::string&) override {}
  bool Vibrate(std::int64_t, int) override { return false; }
  bool IsPopupRateEnable() override { return false; }
  bool IsValidMp3(const std::string&) override { return false; }
  std::vector<std::string> GetMp3Files() override { return {}; }
  std::string CopyMp3ToPersistentDataPath(const std::string&) override { return {}; }
  std::string GetMusicDirectoryPath() override { return {}; }
  void ShowFileDialog(FileSelectedCallback) override {}
  bool RequestReadPermission(PermissionCallback, PermissionCallback, PermissionCallback) override {
    return false;
  }
  bool HasReadPermission() override { return false; }
  void ShowToast(const std::string&) override {}
  bool CheckPackageAppIsPresent(const std::string&) override { return false; }
  int GetFreeDiskSpace(bool) override { return -1; }
  void IsInternetRecheable(Component&, std::function<void(bool)> action) override { action(false); }
};

class QuietSoundFx final : public ISoundFxController {
 public:
  void PlaySoundButtonPlay() override {}
  void PlaySoundButton() override {}
  void PlaySoundToggle() override {}
  void PlaySoundChangeDifficulty() override {}
  void PlaySoundChangeTrack() override {}
  void PlayMusicMenu() override {}
  void StopMusicMenu() override {}
  void PlayGameSfxOneShot(AudioClipPtr) override {}
};

// Binds a stand-in for each shared service the container (with its parents)
// has no binding of: the quiet ones above, and the framework's own session,
// popup stack and testing switch, which do nothing without the framework
// scene around them. The configuration has no stand-in (every scene needs
// the real one), nor the optional scene flow.
class PlayAloneServices final : public di::Installer {
 public:
  static void BindMissing(di::DiContainer& container);
  void InstallBindings() override { BindMissing(Container()); }
};

}  // namespace sqg
