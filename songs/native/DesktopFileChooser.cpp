#include "songs/native/DesktopFileChooser.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace sqg {

namespace fs = std::filesystem;

namespace {

// Reads everything the child writes, then waits for it; nothing on failure or
// a non-zero exit (the player pressed Cancel).
std::optional<std::string> RunAndRead(const std::vector<std::string>& arguments, std::atomic<pid_t>& child) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  child.store(pid);

  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t read = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (read > 0) {
      output.append(buffer, static_cast<std::size_t>(read));
    } else if (read == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  child.store(0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace

DesktopFileChooser::DesktopFileChooser() {
  if (auto zenity = FindOnPath("zenity"); !zenity.empty()) {
    m_tool = Tool::Zenity;
    m_executable = std::move(zenity);
  } else if (auto kdialog = FindOnPath("kdialog"); !kdialog.empty()) {
    m_tool = Tool::Kdialog;
    m_executable = std::move(kdialog);
  }
}

std::vector<std::string> DesktopFileChooser::Arguments(Tool tool, const fs::path& executable,
                                                       const fs::path& startFolder) {
  std::string folder = startFolder.string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  switch (tool) {
    case Tool::Zenity:
      return {executable.string(), "--file-selection", "--title=Add a song", "--filename=" + folder,
              "--file-filter=MP3 files | *.mp3 *.MP3", "--file-filter=All files | *"};
    case Tool::Kdialog:
      return {executable.string(), "--title", "Add a song", "--getopenfilename", folder,
              "MP3 files (*.mp3 *.MP3)"};
    case Tool::None:
      break;
  }
  return {};
}

std::optional<fs::path> DesktopFileChooser::Choose(const fs::path& startFolder) {
  if (m_tool == Tool::None) return std::nullopt;
  auto output = RunAndRead(Arguments(m_tool, m_executable, startFolder), m_child);
  if (!output) return std::nullopt;
  // One path on one line; a file name may hold any character but a newline.
  while (!output->empty() && (output->back() == '\n' || output->back() == '\r')) output->pop_back();
  if (output->empty()) return std::nullopt;
  return fs::path(*output);
}

void DesktopFileChooser::Cancel() {
  if (const pid_t pid = m_child.load(); pid > 0) ::kill(pid, SIGTERM);
}

fs::path DesktopFileChooser::FindOnPath(const std::string& name) {
  const char* pathText = std::getenv("PATH");
  if (pathText == nullptr) return {};
  std::stringstream folders(pathText);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace sqg
