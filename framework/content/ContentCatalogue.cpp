/*
 * Turns catalogue JSON into two sorted maps, packages by file name and entries by key, and back
 * again. Parse fills the packages first because each entry is checked against the package it
 * names, and it returns a catalogue only once every record has passed. The Add methods do no
 * checking themselves, so code that builds a catalogue through them must supply sound records.
 * Lookups return pointers into the maps, which last only as long as the catalogue's contents do.
 */
#include "framework/content/ContentCatalogue.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sqg {

namespace {

// Upper-case digits are refused because ContentCache produces lower-case ones and compares the
// strings exactly.
bool IsHex64(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void Require(bool condition, const std::string& message) {
  if (!condition) throw std::runtime_error("Bad content catalogue: " + message);
}

}  // namespace

bool ContentCatalogue::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (char c : path) {
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and so
    // non-ASCII UTF-8 names would be refused as control characters.
    if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    // find gives npos for the last part, which min turns into the path's length. For "a/b" the
    // parts are [0,1) and [2,3), then start becomes 4 and the loop ends.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

ContentCatalogue ContentCatalogue::Parse(std::string_view text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("Bad content catalogue: ") + e.what());
  }
  Require(json.is_object(), "not an object");
  // A missing version reads as 0 and is refused.
  Require(json.value("version", 0) == kVersion, "unknown version");
  ContentCatalogue catalogue;
  try {
    for (const auto& p : json.at("packages")) {
      ContentPackage package{p.at("file").get<std::string>(), p.at("size").get<std::uint64_t>(),
                             p.at("sha256").get<std::string>()};
      Require(IsSafeRelativePath(package.file), "unsafe package name " + package.file);
      Require(IsHex64(package.sha256), "bad SHA-256 of " + package.file);
      catalogue.AddPackage(std::move(package));
    }
    for (const auto& e : json.at("entries")) {
      ContentEntry entry;
      entry.key = e.at("key").get<std::string>();
      const auto kind = ContentKindFromName(e.at("kind").get<std::string>());
      Require(kind.has_value(), "unknown kind of " + entry.key);
      entry.kind = *kind;
      entry.package = e.at("package").get<std::string>();
      entry.offset = e.at("offset").get<std::uint64_t>();
      entry.size = e.at("size").get<std::uint64_t>();
      entry.sha256 = e.at("sha256").get<std::string>();
      Require(IsSafeRelativePath(entry.key), "unsafe key " + entry.key);
      Require(IsHex64(entry.sha256), "bad SHA-256 of " + entry.key);
      const ContentPackage* package = catalogue.FindPackage(entry.package);
      Require(package != nullptr, "unknown package of " + entry.key);
      // Subtracting avoids the overflow that offset + size could have. With a package of 100 bytes
      // and offset 90, a size of 10 passes and 20 fails; the first test keeps the subtraction from
      // wrapping below zero.
      Require(entry.offset <= package->size && entry.size <= package->size - entry.offset,
              "bytes of " + entry.key + " outside its package");
      catalogue.AddEntry(std::move(entry));
    }
  } catch (const nlohmann::json::exception& e) {
    // A missing field or a wrong type ends up here. Failures from Require are already
    // std::runtime_error and pass through unchanged.
    throw std::runtime_error(std::string("Bad content catalogue: ") + e.what());
  }
  return catalogue;
}

ContentCatalogue ContentCatalogue::LoadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot read content catalogue " + path.string());
  std::stringstream text;
  text << file.rdbuf();
  // An empty file gives empty text, which Parse refuses as invalid JSON.
  return Parse(text.str());
}

void ContentCatalogue::AddPackage(ContentPackage package) {
  // The name is copied first so the map key does not depend on a record being moved from.
  std::string name = package.file;
  m_packages[name] = std::move(package);
}

void ContentCatalogue::AddEntry(ContentEntry entry) {
  std::string key = entry.key;
  m_entries[key] = std::move(entry);
}

// The pointer survives later additions, since map nodes stay put, but not the replacement of the
// whole catalogue.
const ContentEntry* ContentCatalogue::Find(const std::string& key) const {
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : &it->second;
}

const ContentPackage* ContentCatalogue::FindPackage(const std::string& file) const {
  auto it = m_packages.find(file);
  return it == m_packages.end() ? nullptr : &it->second;
}

std::vector<const ContentEntry*> ContentCatalogue::FindByPrefix(const std::string& prefix) const {
  std::vector<const ContentEntry*> found;
  // Keys sharing a prefix are neighbours in the sorted map. For "Songs/b" among "Songs/a",
  // "Songs/b1" and "Songs/c", the walk starts at "Songs/b1" and stops at "Songs/c". An empty
  // prefix returns every entry.
  for (auto it = m_entries.lower_bound(prefix);
       it != m_entries.end() && it->first.starts_with(prefix); ++it) {
    found.push_back(&it->second);
  }
  return found;
}

// Ordered JSON keeps the fields as written and the maps are sorted, so equal catalogues give the
// same output whatever order they were built in.
nlohmann::ordered_json ContentCatalogue::ToJson() const {
  nlohmann::ordered_json json;
  json["version"] = kVersion;
  json["packages"] = nlohmann::ordered_json::array();
  for (const auto& [name, p] : m_packages) {
    json["packages"].push_back({{"file", p.file}, {"size", p.size}, {"sha256", p.sha256}});
  }
  json["entries"] = nlohmann::ordered_json::array();
  for (const auto& [key, e] : m_entries) {
    json["entries"].push_back({{"key", e.key},
                               {"kind", std::string(ContentKindName(e.kind))},
                               {"package", e.package},
                               {"offset", e.offset},
                               {"size", e.size},
                               {"sha256", e.sha256}});
  }
  return json;
}

}  // namespace sqg
