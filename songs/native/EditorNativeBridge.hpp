#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "songs/native/BaseNativeBridge.hpp"

namespace sqg {

// A bridge that needs no device, for development runs and tests: it answers
// every question at once (see each operation), finds MP3 files only below
// <data folder>/samples/ and never answers the file dialog.
class EditorNativeBridge : public BaseNativeBridge {
 public:
  EditorNativeBridge(World& world, std::filesystem::path persistentDataPath,
                     NativeBridgeSettings settings = {});

  void onExit() override;
  void OpenEmailAppToSendEmail(const std::string& body) override;
  bool Vibrate(std::int64_t millis, int amplitude) override;
  // True when the lower-case path contains "mp3".
  bool IsValidMp3(const std::string& path) override;
  std::vector<std::string> GetMp3Files() override;
  std::string CopyMp3ToPersistentDataPath(const std::string&) override { return {}; }
  std::string GetMusicDirectoryPath() override { return {}; }
  void ShowFileDialog(FileSelectedCallback) override {}
  bool RequestReadPermission(PermissionCallback, PermissionCallback, PermissionCallback) override {
    return true;
  }
  bool HasReadPermission() override { return true; }
  void ShowToast(const std::string& toastString) override;
  bool CheckPackageAppIsPresent(const std::string&) override { return true; }
  int GetFreeDiskSpace(bool external) override;

 private:
  void WalkFolder(const std::filesystem::path& folder, int depth, std::vector<std::string>& found);

  std::filesystem::path m_dataPath;
};

}  // namespace sqg
