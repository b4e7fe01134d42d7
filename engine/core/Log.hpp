#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace sqg {

// The engine's log. Each engine instance owns one, so that tests can read back
// what a run wrote (Capture) without touching a process-wide logger.
class Log {
 public:
  // Writes to the standard error stream under the given logger name.
  explicit Log(std::string name = "sqguitar");
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Info(std::string_view message);
  void Warning(std::string_view message);
  void Error(std::string_view message);

  // The prefix of every line written in testing mode by the base classes.
  static constexpr std::string_view kDevPrefix = "Dev: ";
  static std::string DevLine(std::string_view message) {
    return std::string(kDevPrefix) + std::string(message);
  }

  // Keeps every later message (without level or time) in memory, for tests
  // and tools that inspect a run.
  void StartCapture();
  const std::vector<std::string>& CapturedLines() const;
  bool HasCaptured(std::string_view message) const;
  void ClearCaptured();

  // Silences the standard error output (tools that print their own report).
  void SetQuiet(bool quiet);
  // Also writes every line to `path` (rotated at 2 MB, three files kept).
  // Returns false, logging why, when the file cannot be opened.
  bool WriteToFile(const std::string& path);

 private:
  std::shared_ptr<spdlog::logger> m_logger;
  std::vector<std::string> m_captured;
  bool m_capturing = false;
};

}  // namespace sqg
