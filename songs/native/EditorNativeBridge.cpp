/*
 * Answers platform requests with log lines and fixed values instead of real devices, so the game
 * can run without them. The song search does read the disk: GetMp3Files starts WalkFolder on the
 * samples folder below the data path, and the walk calls itself for subfolders while adding to one
 * shared list.
 */
#include "songs/native/EditorNativeBridge.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/World.hpp"
#include "framework/save/ISaveData.hpp"
#include "songs/native/Mp3FolderWalker.hpp"

namespace sqg {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxWalkDepth = 3;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

EditorNativeBridge::EditorNativeBridge(World& world, fs::path persistentDataPath,
                                       NativeBridgeSettings settings)
    : BaseNativeBridge(world, std::move(settings)), m_dataPath(std::move(persistentDataPath)) {}

void EditorNativeBridge::onExit() {
  GetWorld().Quit();
}

void EditorNativeBridge::OpenEmailAppToSendEmail(const std::string& body) {
  GetLog().Info("OpenEmailAppToSendEmail body: " + body);
}

bool EditorNativeBridge::Vibrate(std::int64_t, int) {
  const bool enabled = m_saveData->PlayerValues().vibratorEnabled;
  GetLog().Info(std::string("Vibration enable ") + (enabled ? "True" : "False"));
  // The setting is only logged and does not change the result, and unlike the desktop bridge this
  // one never switches it off.
  return true;
}

bool EditorNativeBridge::IsValidMp3(const std::string& path) {
  // Only the text of the path is tested; the file is not opened and need not exist.
  return Lower(path).find("mp3") != std::string::npos;
}

std::vector<std::string> EditorNativeBridge::GetMp3Files() {
  GetLog().Info(m_dataPath.string());
  std::vector<std::string> found;
  WalkFolder(m_dataPath / "samples", 0, found);
  return found;
}

void EditorNativeBridge::WalkFolder(const fs::path& folder, int depth,
                                    std::vector<std::string>& found) {
  // The start folder has depth 0, so three levels are read: samples/a/b/x.mp3 is found,
  // samples/a/b/c/x.mp3 is not.
  if (depth == kMaxWalkDepth) return;
  const std::string lower = Lower(folder.string());
  if (lower.find("whatsapp") != std::string::npos || lower.find("dcim") != std::string::npos)
    return;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;

  std::vector<fs::path> files;
  std::vector<fs::path> subfolders;
  fs::directory_iterator it(folder, error);
  if (error) return;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) return;  // a listing error ends the walk of this folder
    if (it->is_directory(error)) {
      subfolders.push_back(it->path());
    } else if (Mp3FolderWalker::HasMp3Extension(it->path())) {
      files.push_back(it->path());
    }
  }
  // A directory iterator gives entries in no fixed order. Sorting makes the result repeatable,
  // with a folder's own files ahead of those from its subfolders.
  std::sort(files.begin(), files.end());
  std::sort(subfolders.begin(), subfolders.end());
  for (const auto& file : files) {
    if (IsValidMp3(file.string())) found.push_back(file.string());
  }
  for (const auto& subfolder : subfolders) WalkFolder(subfolder, depth + 1, found);
}

void EditorNativeBridge::ShowToast(const std::string& toastString) {
  GetLog().Info("Toast msg: " + toastString);
}

int EditorNativeBridge::GetFreeDiskSpace(bool) {
  // The largest int lets any comparison with a needed size succeed, whichever storage is asked
  // about.
  return std::numeric_limits<int>::max();
}

}  // namespace sqg
