#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sqg {

class AddressableSystem;

// The last good catalogues of a content server, kept in the data folder: a
// start without the server still knows its songs and plays the packages
// already downloaded, and a start with a slow server need not wait for it.
//
// The files are fetched and stored together: only when every one of them was
// fetched and passed its check are they written (each atomically), so a
// damaged or cut-off answer never replaces a good copy.
class CatalogueCache {
 public:
  // Throws when the text is not a usable file of its kind.
  using Check = std::function<void(const std::string& text)>;
  struct File {
    std::string name;  // relative to the content source and to the folder
    Check check;
  };

  CatalogueCache(std::filesystem::path folder, std::vector<File> files);

  static bool IsRemote(const std::string& source);

  std::filesystem::path PathOf(const std::string& name) const { return m_folder / name; }
  // Whether every file has a kept copy.
  bool Complete() const;
  // The kept copy of one file, when it is a regular file that can be read.
  std::optional<std::string> Read(const std::string& name) const;
  struct Fetched {
    std::map<std::string, std::string> texts;  // by name
    std::string notKept;                       // why a copy could not be written, or empty
  };
  // Fetches every file from the system's source, checks each and stores them
  // all. Throws std::runtime_error, leaving the kept copies as they were,
  // when one cannot be fetched or fails its check. A copy that cannot be
  // written (a full disk) is only reported: the texts are good for this run.
  Fetched FetchAndStore(const AddressableSystem& system,
                        const std::atomic<bool>* abort = nullptr) const;

 private:
  std::filesystem::path m_folder;
  std::vector<File> m_files;
};

}  // namespace sqg
