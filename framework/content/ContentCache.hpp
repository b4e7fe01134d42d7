#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "framework/content/ContentCatalogue.hpp"

namespace sqg {

// Downloaded packages in the persistent data folder. Files only ever enter
// it through a temporary ".part" file that is checked and then renamed, so a
// file under its final name is complete; it is still checked against the
// catalogue before use, and a file that no longer matches is deleted.
class ContentCache {
 public:
  static constexpr const char* kPartSuffix = ".part";

  explicit ContentCache(std::filesystem::path root);

  const std::filesystem::path& Root() const { return m_root; }
  // Throws std::runtime_error for a name that is not a safe relative path.
  std::filesystem::path PathOf(const std::string& file) const;
  std::filesystem::path PartPathOf(const std::string& file) const;

  // The file is there with the catalogue's size and SHA-256. A file that is
  // there but does not match is removed. Checks are remembered while the file
  // keeps its size and time.
  bool IsValid(const ContentPackage& package);
  // The file is there with the catalogue's size; its bytes are not read (a
  // load checks them with IsValid). Cheap enough to ask for every song.
  bool HasFileOfSize(const ContentPackage& package) const;
  // Checks the finished ".part" file and moves it into place; on a mismatch
  // it is deleted and std::runtime_error says why.
  void Commit(const ContentPackage& package);
  void Remove(const std::string& file);
  // Makes the folders a package goes in, first clearing whatever of the
  // cache's own making is in the way (a file where a folder should be, a
  // folder or link where the package or its partial files go), so a broken
  // cache mends itself instead of failing every download. Throws
  // std::filesystem::filesystem_error when that is not enough.
  void MakeRoomFor(const std::string& file);

  static std::string Sha256File(const std::filesystem::path& path);
  static std::string Sha256(const void* data, std::size_t size);

 private:
  struct Checked {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::string sha256;
  };

  std::filesystem::path m_root;
  std::map<std::string, Checked> m_checked;
};

}  // namespace sqg
