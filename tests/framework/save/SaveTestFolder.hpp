/*
 * Gives a test its own directory under the system temp path for the lifetime of one object, with
 * helpers that read, write and count files directly inside it.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sqg::testing {

// A fresh temporary data folder per test, removed afterwards.
class SaveTestFolder {
 public:
  SaveTestFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test processes and the counter separates folders within one:
    // process 4242 gets sqg_save_4242_0, then sqg_save_4242_1.
    m_path = std::filesystem::temp_directory_path() /
             ("sqg_save_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a folder left by an earlier run may already have this name.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~SaveTestFolder() {
    // With an error_code, a failed removal does not throw; an exception leaving a destructor would
    // end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  SaveTestFolder(const SaveTestFolder&) = delete;
  SaveTestFolder& operator=(const SaveTestFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

  std::string Read(const std::string& name) const {
    std::ifstream in(m_path / name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(m_path / name, std::ios::binary) << text;
  }
  // Names of the files whose name starts with prefix.
  int CountStartingWith(const std::string& prefix) const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
    }
    return count;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace sqg::testing
