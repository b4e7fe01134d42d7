#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/content/ContentKind.hpp"

namespace sqg {

// One file of downloadable content. A package is its assets one after
// another; the catalogue says where each asset starts.
struct ContentPackage {
  std::string file;        // relative to the content source and the cache
  std::uint64_t size = 0;  // bytes
  std::string sha256;      // lower-case hex of the whole file
};

// One addressable asset: a key and the bytes of a package that hold it.
struct ContentEntry {
  std::string key;
  ContentKind kind = ContentKind::Data;
  std::string package;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::string sha256;  // of the asset's own bytes
};

// The content catalogue: which keys exist and where their bytes live.
//
//   {"version": 1,
//    "packages": [{"file": "songs/sq_rock_01.pack", "size": 123, "sha256": "..."}],
//    "entries":  [{"key": "Songs/sq_rock_01.ogg", "kind": "audio", "package":
//    "songs/sq_rock_01.pack",
//                  "offset": 0, "size": 100, "sha256": "..."}]}
//
// Keys and package names come from outside the program, so Parse refuses
// anything that could name a file outside the cache (see IsSafeRelativePath),
// entries whose bytes lie outside their package, and unknown kinds. Every
// refusal throws std::runtime_error naming the culprit.
class ContentCatalogue {
 public:
  static constexpr int kVersion = 1;

  static ContentCatalogue Parse(std::string_view text);
  static ContentCatalogue LoadFile(const std::filesystem::path& path);

  // Relative, '/'-separated, no empty, "." or ".." parts, no backslash, no
  // drive letter or scheme, no control characters.
  static bool IsSafeRelativePath(std::string_view path);

  // Replaces any package or entry of the same name/key.
  void AddPackage(ContentPackage package);
  void AddEntry(ContentEntry entry);

  const ContentEntry* Find(const std::string& key) const;
  const ContentPackage* FindPackage(const std::string& file) const;
  // Entries whose key begins with `prefix`, in key order.
  std::vector<const ContentEntry*> FindByPrefix(const std::string& prefix) const;
  const std::map<std::string, ContentEntry>& Entries() const { return m_entries; }
  const std::map<std::string, ContentPackage>& Packages() const { return m_packages; }

  nlohmann::ordered_json ToJson() const;

 private:
  std::map<std::string, ContentPackage> m_packages;
  std::map<std::string, ContentEntry> m_entries;
};

}  // namespace sqg
