#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sqg {

// The desktop's own file chooser: zenity or kdialog, whichever is installed,
// started with an argument vector (never through a shell) and read from its
// standard output. Choose blocks until the player answers, so it runs on a
// worker thread; Cancel ends a chooser that is still open.
class DesktopFileChooser {
 public:
  enum class Tool { None, Zenity, Kdialog };

  // Looks the tools up on PATH once.
  DesktopFileChooser();
  explicit DesktopFileChooser(Tool tool, std::filesystem::path executable = {})
      : m_tool(tool), m_executable(std::move(executable)) {}
  DesktopFileChooser(DesktopFileChooser&& other) noexcept
      : m_tool(other.m_tool.load()), m_executable(std::move(other.m_executable)) {}

  bool IsAvailable() const { return m_tool != Tool::None; }
  Tool GetTool() const { return m_tool; }

  struct Answer {
    enum class Kind { Chosen, Cancelled, Failed };
    Kind kind = Kind::Failed;
    std::filesystem::path file;  // when chosen
  };
  // Failed: the tool could not start or ended with an error (no display, for
  // one), so the caller should offer another way to choose.
  Answer Ask(const std::filesystem::path& startFolder);
  // The chosen file; nothing when the player cancelled or the tool failed.
  std::optional<std::filesystem::path> Choose(const std::filesystem::path& startFolder);
  // Stop using the tool (it failed once).
  void Disable() { m_tool = Tool::None; }
  void Cancel();

  // The argument vector for a tool (the executable first).
  static std::vector<std::string> Arguments(Tool tool, const std::filesystem::path& executable,
                                            const std::filesystem::path& startFolder);
  // The first executable of that name on PATH; empty when none.
  static std::filesystem::path FindOnPath(const std::string& name);

 private:
  std::atomic<Tool> m_tool{Tool::None};
  std::filesystem::path m_executable;
  std::atomic<pid_t> m_child{0};
};

}  // namespace sqg
