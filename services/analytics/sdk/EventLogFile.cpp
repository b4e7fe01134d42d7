/*
 * Keeps an append-only event file of limited size with numbered older files behind it. Append
 * checks the size before it writes and calls Rotate when the next line would not fit; Rotate ends
 * in Open, which renews the stream, the open flag and the byte count. A failed open or write
 * clears the flag, and the next Append tries to open again.
 */
#include "services/analytics/sdk/EventLogFile.hpp"

#include <system_error>

namespace sqg {

EventLogFile::EventLogFile(std::filesystem::path folder, std::size_t maxBytes, int maxFiles)
    : m_folder(std::move(folder)), m_maxBytes(maxBytes), m_maxFiles(maxFiles < 1 ? 1 : maxFiles) {
  Open();
}

std::filesystem::path EventLogFile::RotatedPath(int index) const {
  return m_folder / ("events." + std::to_string(index) + ".jsonl");
}

bool EventLogFile::Open() {
  std::error_code ec;
  std::filesystem::create_directories(m_folder, ec);
  m_out.close();
  m_out.clear();
  // The events stay in the data folder: a link (of the folder or the file)
  // is not followed, and a pipe or device is not opened.
  const auto folder = std::filesystem::symlink_status(m_folder, ec);
  const auto file = std::filesystem::symlink_status(CurrentPath(), ec);
  if (std::filesystem::is_symlink(folder) ||
      (std::filesystem::exists(file) && !std::filesystem::is_regular_file(file))) {
    m_open = false;
    return false;
  }
  m_out.open(CurrentPath(), std::ios::app | std::ios::binary);
  m_open = static_cast<bool>(m_out);
  // An existing file is continued, so counting starts from its present size.
  const auto size = std::filesystem::file_size(CurrentPath(), ec);
  m_size = ec ? 0 : static_cast<std::size_t>(size);
  return m_open;
}

void EventLogFile::Rotate() {
  m_out.close();
  std::error_code ec;
  if (m_maxFiles <= 1) {
    std::filesystem::remove(CurrentPath(), ec);
  } else {
    std::filesystem::remove(RotatedPath(m_maxFiles - 1), ec);
    // Shifted from the oldest down so that no file lands on one still to be moved: with maxFiles
    // 5, file 4 is removed, 3 becomes 4, 2 becomes 3, 1 becomes 2, and the current file becomes 1.
    for (int i = m_maxFiles - 2; i >= 1; --i) {
      if (std::filesystem::exists(RotatedPath(i), ec))
        std::filesystem::rename(RotatedPath(i), RotatedPath(i + 1), ec);
    }
    std::filesystem::rename(CurrentPath(), RotatedPath(1), ec);
  }
  Open();
}

bool EventLogFile::Append(const std::string& line) {
  if (!m_open && !Open()) return false;
  const std::size_t bytes = line.size() + 1;
  // With a limit of 100 and 90 bytes written, a line of 9 characters plus its newline fits, while
  // one of 10 rotates. An empty file takes a line of any length, since rotating would gain
  // nothing.
  if (m_size > 0 && m_size + bytes > m_maxBytes) Rotate();
  if (!m_open) return false;
  m_out << line << '\n';
  m_out.flush();
  if (!m_out) {
    m_open = false;
    return false;
  }
  m_size += bytes;
  return true;
}

}  // namespace sqg
