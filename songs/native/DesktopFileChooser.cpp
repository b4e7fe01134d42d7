/*
 * Runs an external chooser program as a child process and turns its exit status and printed text
 * into an answer. Ask builds the argument vector and hands it to RunAndRead, which blocks until
 * the child's output ends and the child has been reaped. Choose then folds a cancelled and a
 * failed answer into nothing. The child's pid is held in an atomic, so Cancel can signal the
 * chooser from another thread while Ask waits.
 */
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

constexpr int kCancelledStatus = 1;  // both tools exit with 1 when the player cancels

struct ToolRun {
  bool started = false;
  int exitStatus = -1;  // -1: killed or not a normal exit
  std::string output;
};

// Reads everything the child writes, then waits for it.
ToolRun RunAndRead(const std::vector<std::string>& arguments, std::atomic<pid_t>& child) {
  ToolRun run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

  // The pointers lead into the strings of arguments, which must stay unchanged until the spawn
  // returns. The array has to end with a null pointer.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn does no PATH search, so argv[0] must already be a full path such as FindOnPath
  // returns.
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent's own write end is closed next: read reports the end only when no write end is left
  // open, so the loop below would otherwise never finish.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return run;
  }
  run.started = true;
  child.store(pid);

  char buffer[4096];
  for (;;) {
    const ssize_t read = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (read > 0) {
      run.output.append(buffer, static_cast<std::size_t>(read));
    } else if (read == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  child.store(0);
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  return run;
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
  // /home/a/Music becomes /home/a/Music/, so that zenity opens the folder instead of taking Music
  // as a file name to preselect.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  switch (tool) {
    case Tool::Zenity:
      return {executable.string(),
              "--file-selection",
              "--title=Add a song",
              "--filename=" + folder,
              "--file-filter=MP3 files | *.mp3 *.MP3",
              "--file-filter=All files | *"};
    case Tool::Kdialog:
      return {executable.string(), "--title", "Add a song",
              "--getopenfilename", folder,    "MP3 files (*.mp3 *.MP3)"};
    case Tool::None:
      break;
  }
  return {};
}

DesktopFileChooser::Answer DesktopFileChooser::Ask(const fs::path& startFolder) {
  // Read once, so the test and the arguments agree even if Disable runs on another thread in
  // between.
  const Tool tool = m_tool.load();
  if (tool == Tool::None) return {};
  ToolRun run = RunAndRead(Arguments(tool, m_executable, startFolder), m_child);
  if (!run.started) return {};
  if (run.exitStatus == kCancelledStatus) return {Answer::Kind::Cancelled, {}};
  // A child ended by a signal has status -1 and lands here too, so it counts as Failed, not
  // Cancelled.
  if (run.exitStatus != 0) return {};
  // One path on one line; a file name may hold any character but a newline.
  std::string& output = run.output;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  // A normal exit without a path is treated as a cancel, so the caller does not switch to another
  // chooser.
  if (output.empty()) return {Answer::Kind::Cancelled, {}};
  return {Answer::Kind::Chosen, fs::path(output)};
}

std::optional<fs::path> DesktopFileChooser::Choose(const fs::path& startFolder) {
  Answer answer = Ask(startFolder);
  if (answer.kind != Answer::Kind::Chosen) return std::nullopt;
  return std::move(answer.file);
}

void DesktopFileChooser::Cancel() {
  // The test for a positive pid matters: kill with pid 0 would signal the game's own process
  // group.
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
