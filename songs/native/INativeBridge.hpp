#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "songs/audio/IMp3CopyBridge.hpp"

namespace sqg {

class Component;

// Everything the game asks of the machine beyond the engine: the player's MP3
// files, the file chooser, the music read permission, vibration, toasts, free
// space, a connectivity probe and the outside links. One bridge serves the
// whole run (NativeBridgeFactory::Create).
//
// The answers keep the phone plug-in's formats so that the game above is the
// same everywhere: GetMp3Files is one ";"-joined text split into paths, the
// file dialog answers "path;file name;seconds;genre", and -1 means "no
// vibrator" or "unknown free space". Callbacks always arrive on the main thread.
class INativeBridge : public IMp3CopyBridge {
 public:
  using FileSelectedCallback = std::function<void(const std::string& response)>;
  using PermissionCallback = std::function<void(const std::string& permission)>;

  ~INativeBridge() override = default;

  // Quits the application.
  virtual void onExit() = 0;
  // Opens the store page of the game (a setting).
  virtual void OpenStoreToRate() = 0;
  virtual void OpenMoreGames() = 0;
  // Opens a mail application with the feedback address, subject and `body`.
  virtual void OpenEmailAppToSendEmail(const std::string& body) = 0;
  // False when vibration is switched off or the machine cannot vibrate (which
  // switches the setting off and saves).
  virtual bool Vibrate(std::int64_t millis, int amplitude) = 0;
  virtual bool IsPopupRateEnable() = 0;
  virtual bool IsValidMp3(const std::string& path) = 0;
  // Every MP3 file found; empty without the read permission. May take long
  // and holds the calling thread meanwhile.
  virtual std::vector<std::string> GetMp3Files() = 0;
  // The same search without holding the frame: `onFound` receives the paths
  // on the main thread. Bridges whose search is quick answer at once.
  virtual void GetMp3FilesAsync(std::function<void(std::vector<std::string> paths)> onFound) {
    onFound(GetMp3Files());
  }
  // Copies the song (plain path or "file://" address) into the persistent data
  // folder and returns the copy's plain path; empty when it cannot be copied.
  std::string CopyMp3ToPersistentDataPath(const std::string& uri) override = 0;
  virtual std::string GetMusicDirectoryPath() = 0;
  // Shows a file chooser and returns at once; `onFileSelected` receives the
  // four-field answer on the main thread once the player has chosen a file.
  virtual void ShowFileDialog(FileSelectedCallback onFileSelected) = 0;
  // True (and no callback) when the permission is already held; otherwise asks
  // for it and returns false. The callbacks may come from another thread.
  virtual bool RequestReadPermission(PermissionCallback onGranted, PermissionCallback onRejected,
                                     PermissionCallback onRejectedDontAskAgain) = 0;
  virtual bool HasReadPermission() = 0;
  // A short message on screen; a newer one replaces one not yet shown.
  virtual void ShowToast(const std::string& toastString) = 0;
  virtual bool CheckPackageAppIsPresent(const std::string& package) = 0;
  // Free space in megabytes (internal or external storage); -1 when unknown.
  virtual int GetFreeDiskSpace(bool external) = 0;
  // Probes the connectivity address (1 s time-out) and calls `action` with
  // the outcome on the main thread; `component` carries the waiting routine.
  virtual void IsInternetRecheable(Component& component, std::function<void(bool)> action) = 0;
};

}  // namespace sqg
