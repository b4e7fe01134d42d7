#pragma once

#include <unistd.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/audio/ITagReader.hpp"
#include "framework/save/QuietSaveData.hpp"

namespace sqg::test {

// Local songs and settings in memory, with the save data's look-up rules.
class LocalSaveData final : public QuietSaveData {
 public:
  LocalSongSaveData* GetLocalSong(const std::string& path, const std::string& title) override {
    auto& songs = PlayerValues().lstLocalSongs;
    if (!songs) return nullptr;
    for (auto& song : *songs) {
      if (song.path == path || (!title.empty() && song.name == title)) return &song;
    }
    return nullptr;
  }
  void Save() override { ++saves; }

  int saves = 0;
};

// Tags by path; unknown paths fail to read, like a file that is not audio.
// With `hold` set, every read waits until Release (to catch the reading on the
// main thread).
class FakeTagReader final : public ITagReader {
 public:
  struct Tags {
    std::string title;
    std::string genre;
    float duration = 0.0f;
  };
  std::string Title(const std::string& path) const override { return Find(path).title; }
  std::string FirstGenre(const std::string& path) const override { return Find(path).genre; }
  float Duration(const std::string& path) const override { return Find(path).duration; }

  void Release() {
    std::lock_guard lock(m_mutex);
    hold = false;
    m_released.notify_all();
  }

  std::map<std::string, Tags> tags;
  bool hold = false;
  mutable std::atomic<int> reads{0};

 private:
  const Tags& Find(const std::string& path) const {
    {
      std::unique_lock lock(m_mutex);
      m_released.wait(lock, [this] { return !hold; });
    }
    ++reads;
    const auto found = tags.find(path);
    if (found == tags.end()) throw std::runtime_error("Cannot read tags of " + path);
    return found->second;
  }
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_released;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("sqg_native_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~ScratchDir() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  const std::filesystem::path& Path() const { return m_path; }

  // Writes `bytes` to a file below the folder (folders made as needed).
  std::filesystem::path Write(const std::filesystem::path& relative,
                              const std::string& bytes = "ID3 song") const {
    const auto file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace sqg::test
