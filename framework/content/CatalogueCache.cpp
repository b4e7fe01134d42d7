/*
 * Holds a fixed list of text files as copies in one folder, and refreshes them through
 * AddressableSystem::FetchText. FetchAndStore makes two passes, one that gathers checked texts in
 * memory and one that writes them, so an exception in the first pass comes before the folder is
 * touched. Complete and Read consult just the folder.
 */
#include "framework/content/CatalogueCache.hpp"

#include <stdexcept>
#include <system_error>

#include "engine/prefs/AtomicFile.hpp"
#include "framework/content/AddressableSystem.hpp"

namespace sqg {

namespace fs = std::filesystem;

CatalogueCache::CatalogueCache(fs::path folder, std::vector<File> files)
    : m_folder(std::move(folder)), m_files(std::move(files)) {}

bool CatalogueCache::IsRemote(const std::string& source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

bool CatalogueCache::Complete() const {
  for (const File& file : m_files) {
    std::error_code error;
    if (!fs::is_regular_file(PathOf(file.name), error)) return false;
  }
  return true;
}

std::optional<std::string> CatalogueCache::Read(const std::string& name) const {
  std::error_code error;
  // Never a named pipe or a device: opening one could wait for ever.
  if (!fs::is_regular_file(PathOf(name), error)) return std::nullopt;
  // The file can vanish or prove unreadable after the test above, so a failed read also counts as
  // having no copy.
  try {
    return AtomicFile::Read(PathOf(name));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

CatalogueCache::Fetched CatalogueCache::FetchAndStore(const AddressableSystem& system,
                                                      const std::atomic<bool>* abort) const {
  Fetched fetched;
  for (const File& file : m_files) {
    // Outside the try, so a fetch error keeps its own message; a failed check gets the "Refused"
    // prefix.
    std::string text = system.FetchText(file.name, abort);
    try {
      if (file.check) file.check(text);
    } catch (const std::exception& e) {
      throw std::runtime_error("Refused " + file.name + " from " + system.SourceUrl() + ": " +
                               e.what());
    }
    fetched.texts[file.name] = std::move(text);
  }
  // One failed write does not stop the others; their messages are joined with "; ".
  for (const auto& [name, text] : fetched.texts) {
    try {
      fs::create_directories(m_folder);
      AtomicFile::Write(PathOf(name), text);
    } catch (const std::exception& e) {
      fetched.notKept += (fetched.notKept.empty() ? "" : "; ") + std::string(e.what());
    }
  }
  return fetched;
}

}  // namespace sqg
