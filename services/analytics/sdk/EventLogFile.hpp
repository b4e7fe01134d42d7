#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace sqg {

// Appends one line per event to events.jsonl in a folder; when the file
// would grow past maxBytes it becomes events.1.jsonl (older ones shift up,
// the oldest beyond maxFiles is removed) and a new file starts.
class EventLogFile {
 public:
  static constexpr const char* kFileName = "events.jsonl";

  EventLogFile(std::filesystem::path folder, std::size_t maxBytes, int maxFiles);

  // False when the line could not be written (the caller goes on).
  bool Append(const std::string& line);
  std::filesystem::path CurrentPath() const { return m_folder / kFileName; }
  std::filesystem::path RotatedPath(int index) const;
  bool IsOpen() const { return m_open; }

 private:
  void Rotate();
  bool Open();

  std::filesystem::path m_folder;
  std::size_t m_maxBytes;
  int m_maxFiles;
  std::ofstream m_out;
  std::size_t m_size = 0;
  bool m_open = false;
};

}  // namespace sqg
