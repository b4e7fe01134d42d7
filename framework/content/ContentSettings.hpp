#pragma once

#include <filesystem>
#include <string>

namespace sqg {

class Paths;

// Where content comes from and where downloads are kept.
struct ContentSettings {
  static constexpr const char* kCacheFolder = "content_cache";
  static constexpr const char* kSourceEnvironment = "SQG_CONTENT_SOURCE";

  // A directory, "file://..." or "http(s)://...".
  std::string sourceUrl;
  std::filesystem::path cacheDir;

  // The source is `configured` when given, else $SQG_CONTENT_SOURCE, else the
  // content packed by this build (<build>/content/packs), else content/packs
  // in the content folder. The cache is <persistent data>/content_cache.
  static ContentSettings Resolve(const Paths& paths, const std::string& configured = {});
};

}  // namespace sqg
