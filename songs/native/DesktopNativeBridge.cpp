/*
 * Answers the game's platform requests on a desktop machine, from finding and picking songs to
 * vibration, toasts and disk space. The asynchronous folder search and the desktop chooser can
 * take long, so each has its own thread and posts its result to m_queue, which brings the
 * callbacks back to the main thread. Both ways of picking a file, the external chooser and the
 * in-game browser, meet in AnswerFileDialog. The worker threads use this object's members, so the
 * destructor asks both to stop and joins them before anything is destroyed.
 */
#include "songs/native/DesktopNativeBridge.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>

#include "engine/audio/ITagReader.hpp"
#include "engine/core/World.hpp"
#include "engine/net/FileUrl.hpp"
#include "engine/platform/IHaptics.hpp"
#include "framework/save/ISaveData.hpp"
#include "songs/native/FileDialogAnswer.hpp"
#include "songs/native/InGameFileBrowser.hpp"
#include "songs/native/Mp3FolderWalker.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

constexpr int kNoVibrator = -1;
constexpr int kUnknownSpace = -1;
constexpr std::uintmax_t kBytesPerMegabyte = 1024 * 1024;
constexpr const char* kFeedbackSubject = "Feedback from game";

// An MP3 file starts with an ID3 tag or an MPEG audio frame header.
bool StartsLikeMp3(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 3> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') return true;
  // A frame header begins with eleven set bits: all of the first byte and the top three of the
  // second. FF FB passes, as FB & E0 is E0; FF 1B fails, as 1B & E0 is 0. A file shorter than
  // three bytes has already been refused above.
  return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
}

}  // namespace

// The initialisers depend on the order of the members: m_toast reads m_devices, not the parameter
// that was moved from, and m_copy reads m_dataPath. Both sources must stay declared before their
// users.
DesktopNativeBridge::DesktopNativeBridge(World& world, fs::path persistentDataPath,
                                         NativeBridgeSettings settings, Devices devices)
    : BaseNativeBridge(world, std::move(settings)),
      m_dataPath(std::move(persistentDataPath)),
      m_devices(std::move(devices)),
      m_queue(world),
      m_toast(world, m_devices.drawables, m_devices.events),
      m_copy(m_dataPath),
      m_chooser(m_devices.useDesktopChooser ? DesktopFileChooser()
                                            : DesktopFileChooser(DesktopFileChooser::Tool::None)) {}

// Both stop requests go out before the first join. Without them the destructor would wait for the
// player to close the chooser, or for a long folder walk to finish.
DesktopNativeBridge::~DesktopNativeBridge() {
  m_chooser.Cancel();
  m_cancelSearch = true;
  if (m_dialogThread.joinable()) m_dialogThread.join();
  if (m_searchThread.joinable()) m_searchThread.join();
}

void DesktopNativeBridge::onExit() {
  GetWorld().Quit();
}

std::string DesktopNativeBridge::FeedbackMailUrl(const std::string& address,
                                                 const std::string& body) {
  // Encoding the body keeps its own & or ? from being read as part of the link: a&b is sent as
  // a%26b. The address goes in as it is.
  return "mailto:" + address + "?subject=" + FileUrl::PercentEncode(kFeedbackSubject) +
         "&body=" + FileUrl::PercentEncode(body);
}

void DesktopNativeBridge::OpenEmailAppToSendEmail(const std::string& body) {
  GetWorld().OpenURL(FeedbackMailUrl(Settings().feedbackAddress, body));
}

bool DesktopNativeBridge::Vibrate(std::int64_t millis, int amplitude) {
  // The base class only reads the saved setting, so the haptics device is not touched while
  // vibration is off.
  if (!BaseNativeBridge::Vibrate(millis, amplitude)) return false;
  const int result =
      m_devices.haptics != nullptr ? m_devices.haptics->Vibrate(millis, amplitude) : kNoVibrator;
  if (result != kNoVibrator) return true;
  // Nothing here can vibrate: the setting stays off until the player turns it on again.
  m_saveData->PlayerValues().vibratorEnabled = false;
  m_saveData->Save();
  return false;
}

bool DesktopNativeBridge::IsValidMp3(const std::string& path) {
  std::error_code error;
  // The checks run from cheap to costly, and the file is opened only when the first two pass. With
  // the error_code overload a path that cannot be examined gives false instead of an exception.
  return Mp3FolderWalker::HasMp3Extension(path) && fs::is_regular_file(path, error) &&
         StartsLikeMp3(path);
}

std::vector<fs::path> DesktopNativeBridge::SearchFolders() const {
  std::vector<fs::path> folders;
  if (auto music = Mp3FolderWalker::DefaultMusicFolder(); !music.empty())
    folders.push_back(std::move(music));
  folders.insert(folders.end(), Settings().musicFolders.begin(), Settings().musicFolders.end());
  return folders;
}

std::vector<std::string> DesktopNativeBridge::SplitSearchAnswer(const std::string& answer) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  for (std::size_t end = answer.find(';'); end != std::string::npos;
       end = answer.find(';', start)) {
    paths.push_back(answer.substr(start, end - start));
    start = end + 1;
  }
  // The text after the last separator is added even when empty: "a;b" gives a and b, "a;" gives a
  // and an empty path, and "" gives one empty path. Callers must therefore expect an empty entry
  // when a search finds nothing.
  paths.push_back(answer.substr(start));
  return paths;
}

std::vector<std::string> DesktopNativeBridge::GetMp3Files() {
  if (!HasReadPermission()) return {};
  return Search();
}

void DesktopNativeBridge::GetMp3FilesAsync(
    std::function<void(std::vector<std::string> paths)> onFound) {
  // Assigning to a std::thread that is still joinable ends the program, so the earlier search is
  // joined first. A second call made during a search blocks its caller until that search is done.
  if (m_searchThread.joinable()) m_searchThread.join();
  m_searchThread = std::thread([this, onFound = std::move(onFound)] {
    auto paths = Search();
    // The lambda is mutable because it moves the list out of its own capture when it runs.
    m_queue.Post([onFound, paths = std::move(paths)]() mutable { onFound(std::move(paths)); });
  });
}

std::vector<std::string> DesktopNativeBridge::Search() {
  std::string answer;
  const Mp3FolderWalker walker(Settings().maxSearchFiles);
  for (const auto& path : walker.Walk(SearchFolders(), &m_cancelSearch)) {
    // The answer is ";"-joined: such a path would arrive as two broken ones.
    if (path.find(';') != std::string::npos) {
      m_queue.Post(
          [this, path] { GetLog().Warning("Skipping a song whose path contains ';': " + path); });
      continue;
    }
    // The separator goes only between paths, so splitting gives back exactly the paths that were
    // joined.
    if (!answer.empty()) answer += ';';
    answer += path;
  }
  return SplitSearchAnswer(answer);
}

std::string DesktopNativeBridge::CopyMp3ToPersistentDataPath(const std::string& uri) {
  std::string error;
  std::string copy = m_copy.Copy(uri, &error);
  // An empty result means the copy failed. The reason goes to the log, and the caller sees only
  // the empty string.
  if (copy.empty()) GetLog().Warning(error);
  return copy;
}

std::string DesktopNativeBridge::GetMusicDirectoryPath() {
  return Mp3FolderWalker::DefaultMusicFolder().string();
}

void DesktopNativeBridge::ShowFileDialog(FileSelectedCallback onFileSelected) {
  // One dialog at a time: a second press while one is open does nothing.
  if (m_dialogOpen || (m_browser != nullptr && m_browser->IsOpen())) return;
  const bool windowed = GetWorld().Platform().Name() != "headless";
  // Without a window or a usable tool no thread is started, and the in-game browser takes the
  // request.
  if (!windowed || !m_chooser.IsAvailable()) {
    ShowInGameBrowser(std::move(onFileSelected));
    return;
  }
  m_dialogOpen = true;
  // m_dialogOpen is false again only once the last worker's answer has been handled, so this join
  // just collects a thread that has finished its work. It is needed before m_dialogThread can be
  // assigned again.
  if (m_dialogThread.joinable()) m_dialogThread.join();
  // The folders are worked out before the thread starts, and the worker gets only its own copy of
  // the first one, or an empty path when there is none.
  const auto folders = SearchFolders();
  m_dialogThread = std::thread([this, onFileSelected = std::move(onFileSelected),
                                start = folders.empty() ? fs::path{} : folders.front()] {
    const auto answer = m_chooser.Ask(start);
    m_queue.Post([this, answer, onFileSelected] {
      // Cleared before the answer is handled, so that onFileSelected may itself open another
      // dialog.
      m_dialogOpen = false;
      switch (answer.kind) {
        case DesktopFileChooser::Answer::Kind::Chosen:
          AnswerFileDialog(answer.file, onFileSelected);
          break;
        case DesktopFileChooser::Answer::Kind::Cancelled:
          // After a cancel onFileSelected is not called at all, so callers must not wait for it.
          break;
        case DesktopFileChooser::Answer::Kind::Failed:
          // No display for it, or it broke: the game's own browser from now on.
          GetLog().Warning("The desktop file chooser failed; using the in-game browser");
          m_chooser.Disable();
          ShowInGameBrowser(onFileSelected);
          break;
      }
    });
  });
}

void DesktopNativeBridge::ShowInGameBrowser(FileSelectedCallback onFileSelected) {
  // The browser is built on first use and kept, so later calls only open it again with a new
  // callback.
  if (m_browser == nullptr) {
    m_browser =
        std::make_unique<InGameFileBrowser>(GetWorld(), m_devices.drawables, m_devices.events);
    m_browser->SetLocalize(m_devices.localize);
  }
  const auto folders = SearchFolders();
  m_browser->Open(folders.empty() ? fs::current_path() : folders.front(),
                  [this, onFileSelected = std::move(onFileSelected)](const fs::path& file) {
                    AnswerFileDialog(file, onFileSelected);
                  });
}

void DesktopNativeBridge::AnswerFileDialog(const fs::path& file,
                                           const FileSelectedCallback& onFileSelected) {
  if (m_devices.tagReader == nullptr) {
    GetLog().Error("File dialog without a tag reader");
    return;
  }
  std::string refusal;
  const auto answer = FileDialogAnswer::Make(file, *m_devices.tagReader, refusal);
  // A refused file does not reach onFileSelected. The log gets the reason with the path, and the
  // player gets a toast.
  if (!answer) {
    GetLog().Warning(refusal + " (" + file.string() + ")");
    const std::string key = FileDialogAnswer::KeyOf(refusal);
    // Without a localizer or a key for this refusal, the toast shows the refusal text itself.
    ShowToast(m_devices.localize && !key.empty() ? m_devices.localize(key, refusal) : refusal);
    return;
  }
  if (onFileSelected) onFileSelected(*answer);
}

bool DesktopNativeBridge::RequestReadPermission(PermissionCallback, PermissionCallback,
                                                PermissionCallback) {
  GetLog().Info("DesktopNativeBridge RequestReadPermission");
  // The callbacks are not called; the answer is the return value.
  return HasReadPermission();
}

bool DesktopNativeBridge::HasReadPermission() {
  GetLog().Info("DesktopNativeBridge hasReadPermission True");
  return true;
}

void DesktopNativeBridge::ShowToast(const std::string& toastString) {
  m_toast.Show(toastString);
}

bool DesktopNativeBridge::CheckPackageAppIsPresent(const std::string& package) {
  // Joining a folder with an absolute path yields the absolute path alone, so a name with a slash
  // could lead outside the folders of PATH.
  if (package.empty() || package.find('/') != std::string::npos) return false;
  return !DesktopFileChooser::FindOnPath(package).empty();
}

int DesktopNativeBridge::GetFreeDiskSpace(bool external) {
  const fs::path where = external ? Mp3FolderWalker::DefaultMusicFolder() : m_dataPath;
  std::error_code error;
  const auto space = fs::space(where, error);
  if (where.empty() || error) return kUnknownSpace;
  const auto megabytes = space.available / kBytesPerMegabyte;
  // The limit is applied in the wide type before narrowing, so a huge disk gives the largest int
  // instead of a wrapped number. 5368709120 free bytes give 5120.
  return static_cast<int>(std::min<std::uintmax_t>(megabytes, std::numeric_limits<int>::max()));
}

}  // namespace sqg
