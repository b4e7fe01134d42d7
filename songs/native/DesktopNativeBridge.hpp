#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ITagReader.hpp"
#include "engine/platform/IHaptics.hpp"
#include "songs/native/BaseNativeBridge.hpp"
#include "songs/native/DesktopFileChooser.hpp"
#include "songs/native/MainThreadQueue.hpp"
#include "songs/native/PersistentSongCopy.hpp"
#include "songs/native/ToastOverlay.hpp"

namespace sqg {

class InGameFileBrowser;

// The bridge of the desktop game. It keeps the phone plug-in's answers (see
// INativeBridge) so that the game above it is the same everywhere:
// - the MP3 search walks the music folder and the folders of the settings;
// - the file dialog is the desktop's chooser (zenity, kdialog) or, without
//   one or without a window, the in-game file browser;
// - copies go to <data folder>/local_songs under a hash of the source path;
// - vibration uses the haptics device (-1 without one), toasts an overlay.
// There is no permission model on the desktop: reading music is always allowed.
class DesktopNativeBridge : public BaseNativeBridge {
 public:
  struct Devices {
    std::unique_ptr<IHaptics> haptics;          // none: the machine cannot vibrate
    std::unique_ptr<ITagReader> tagReader;      // required for the file dialog
    render::DrawRegistry* drawables = nullptr;  // none: toasts only in the log, no in-game browser
    ui::EventSystem* events = nullptr;
    bool useDesktopChooser = true;  // off: always the in-game browser
    // The player's words for a message key, or the fallback (English).
    std::function<std::string(const std::string& key, const std::string& fallback)> localize;
  };

  DesktopNativeBridge(World& world, std::filesystem::path persistentDataPath,
                      NativeBridgeSettings settings, Devices devices);
  ~DesktopNativeBridge() override;

  void onExit() override;
  void OpenEmailAppToSendEmail(const std::string& body) override;
  bool Vibrate(std::int64_t millis, int amplitude) override;
  bool IsValidMp3(const std::string& path) override;
  std::vector<std::string> GetMp3Files() override;
  // Walks on a worker thread; the answer (and its log lines) come on the main thread.
  void GetMp3FilesAsync(std::function<void(std::vector<std::string> paths)> onFound) override;
  std::string CopyMp3ToPersistentDataPath(const std::string& uri) override;
  std::string GetMusicDirectoryPath() override;
  void ShowFileDialog(FileSelectedCallback onFileSelected) override;
  bool RequestReadPermission(PermissionCallback onGranted, PermissionCallback onRejected,
                             PermissionCallback onRejectedDontAskAgain) override;
  bool HasReadPermission() override;
  void ShowToast(const std::string& toastString) override;
  bool CheckPackageAppIsPresent(const std::string& package) override;
  int GetFreeDiskSpace(bool external) override;

  // The folders the search walks: the music folder, then the settings' folders.
  std::vector<std::filesystem::path> SearchFolders() const;
  // The ";"-joined answer split back into paths, as the phone's answer is:
  // an empty answer gives one empty path.
  static std::vector<std::string> SplitSearchAnswer(const std::string& answer);
  // "mailto:" address with the subject and body percent-encoded.
  static std::string FeedbackMailUrl(const std::string& address, const std::string& body);

  MainThreadQueue& Queue() { return m_queue; }
  const ToastOverlay& Toast() const { return m_toast; }
  InGameFileBrowser* Browser() const { return m_browser.get(); }

 private:
  void AnswerFileDialog(const std::filesystem::path& file,
                        const FileSelectedCallback& onFileSelected);
  void ShowInGameBrowser(FileSelectedCallback onFileSelected);
  // The search itself; safe on any thread (log lines go through the queue).
  std::vector<std::string> Search();

  std::filesystem::path m_dataPath;
  Devices m_devices;
  MainThreadQueue m_queue;
  ToastOverlay m_toast;
  PersistentSongCopy m_copy;
  DesktopFileChooser m_chooser;
  std::unique_ptr<InGameFileBrowser> m_browser;
  std::atomic<bool> m_dialogOpen{false};
  std::atomic<bool> m_cancelSearch{false};
  // Last: joined before the members they use go.
  std::thread m_searchThread;
  std::thread m_dialogThread;
};

}  // namespace sqg
