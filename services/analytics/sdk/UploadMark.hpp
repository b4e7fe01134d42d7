#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sqg {

// The last event line the collector has dealt with, kept in
// analytics/upload-mark.json as {"session": "<id>", "seq": n}. Every line
// of the event files carries its session and its number in that session,
// so the next start can find the mark in the files and send what follows
// it. A session that must not be uploaded (no consent) marks all of its
// lines as dealt with; an empty session marks the start of the files.
struct UploadMark {
  static constexpr const char* kFileName = "upload-mark.json";
  static constexpr std::int64_t kWholeSession = std::numeric_limits<std::int64_t>::max();

  std::string session;
  std::int64_t seq = 0;

  // Nothing when the file is missing or unreadable.
  static std::optional<UploadMark> Read(const std::filesystem::path& file);
  // Written whole or not at all (a new file renamed over the old one).
  bool Write(const std::filesystem::path& file) const;

  // A line's session and number; nothing for a line without them.
  static std::optional<UploadMark> OfLine(const std::string& line);

  // The lines of `files` (oldest first) that come after `mark`: none when
  // the mark is not found in them (rotated away), all for the start mark.
  static std::vector<std::string> LinesAfter(const std::vector<std::filesystem::path>& files,
                                             const UploadMark& mark);
  // The mark of the last line of `files`, or the start mark when they hold
  // none.
  static UploadMark EndOf(const std::vector<std::filesystem::path>& files);
};

}  // namespace sqg
