#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sqg {

// Converts between local paths and file:// addresses. Paths may hold spaces,
// ";", "%", "#" or any UTF-8 text: FromPath percent-encodes everything but
// unreserved characters and "/", ToPath decodes it again.
class FileUrl {
 public:
  static constexpr std::string_view kScheme = "file://";

  static bool IsFileUrl(std::string_view url);
  static std::string FromPath(const std::filesystem::path& path);
  // The decoded path of a file:// address; nothing when the address is not
  // a file address or holds a broken escape.
  static std::optional<std::filesystem::path> ToPath(std::string_view url);
  // Where a file:// address points. Addresses are often built as "file://"
  // plus a raw path; when such a raw path names an existing file it wins over
  // the decoded form (a file literally called "a%20b" stays reachable).
  static std::optional<std::filesystem::path> Resolve(std::string_view url);

  static std::string PercentEncode(std::string_view text);
  static std::optional<std::string> PercentDecode(std::string_view text);
};

}  // namespace sqg
