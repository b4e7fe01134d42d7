/*
 * Settles the content source and the cache folder once, trying the candidates from the most
 * explicit to the most general.
 */
#include "framework/content/ContentSettings.hpp"

#include <cstdlib>

#include "engine/platform/Paths.hpp"
#include "sqg/BuildInfo.hpp"

namespace sqg {

ContentSettings ContentSettings::Resolve(const Paths& paths, const std::string& configured) {
  ContentSettings settings;
  settings.cacheDir = paths.PersistentDataPath() / kCacheFolder;
  if (!configured.empty()) {
    settings.sourceUrl = configured;
  } else if (const char* fromEnvironment = std::getenv(kSourceEnvironment); fromEnvironment && *fromEnvironment) {
    // A variable set to an empty string counts as unset and falls through to the packed content.
    settings.sourceUrl = fromEnvironment;
  } else if (const auto built = std::filesystem::path(build::kBinaryDir) / "content" / "packs";
             std::filesystem::exists(built / "catalogue.json")) {
    settings.sourceUrl = built.string();
  } else {
    // The last resort is taken without checking that it exists.
    settings.sourceUrl = (paths.ContentPath() / "packs").string();
  }
  return settings;
}

}  // namespace sqg
