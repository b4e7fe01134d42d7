#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sqg {

// Writes whole files so that a crash or power cut at any moment leaves either
// the old content or the new one on disk, never a mix or an empty file: the
// data goes to a temporary file beside the target (of a name no other writer
// uses, "<target>.tmp-<pid>-<salt>-<n>"), is flushed to the device, and is
// then renamed over the target (rename is atomic within one folder).
class AtomicFile {
 public:
  // Throws std::filesystem::filesystem_error (an input/output error) when any
  // step fails; the target is then untouched. With a backup path, the previous
  // target is first kept there as a hard link (or copy), so that the last good
  // file survives even if the new one later turns out unreadable.
  static void Write(const std::filesystem::path& target, std::string_view contents,
                    const std::filesystem::path& backup = {});

  // Deletes the temporary files that writers killed mid-write left in
  // `folder` (not its sub-folders). Only safe while no other writer uses the
  // folder, i.e. with the data folder's lock held. Returns how many went.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);

  // Reads a whole file; throws std::filesystem::filesystem_error on failure.
  static std::string Read(const std::filesystem::path& path);
};

}  // namespace sqg
