#include "engine/net/FileUrl.hpp"

#include <cctype>

namespace sqg {

namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///a/b" and "file://localhost/a/b" both name /a/b.
std::string_view StripScheme(std::string_view url) {
  url.remove_prefix(FileUrl::kScheme.size());
  if (url.starts_with("localhost/")) {
    // The slash after the host stays, since it is the root of the path.
    url.remove_prefix(std::string_view("localhost").size());
  }
  return url;
}

}  // namespace

bool FileUrl::IsFileUrl(std::string_view url) {
  if (url.size() < kScheme.size()) {
    return false;
  }
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
      return false;
    }
  }
  return true;
}

std::string FileUrl::PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High half first: a space, 0x20, becomes %20.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

std::optional<std::string> FileUrl::PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Digits past the end count as -1, like characters that are not hex, so both "%4" and "%zz"
    // are refused.
    const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    const char decoded = static_cast<char>(high * 16 + low);
    if (decoded == '\0') {
      return std::nullopt;  // an embedded NUL would cut the path short
    }
    out.push_back(decoded);
    // Skips the two digits; the loop's own ++i passes the percent sign.
    i += 2;
  }
  return out;
}

std::string FileUrl::FromPath(const std::filesystem::path& path) {
  return std::string(kScheme) + PercentEncode(std::filesystem::absolute(path).string());
}

std::optional<std::filesystem::path> FileUrl::ToPath(std::string_view url) {
  if (!IsFileUrl(url)) {
    return std::nullopt;
  }
  auto decoded = PercentDecode(StripScheme(url));
  if (!decoded || decoded->empty()) {
    return std::nullopt;
  }
  return std::filesystem::path(*decoded);
}

std::optional<std::filesystem::path> FileUrl::Resolve(std::string_view url) {
  if (!IsFileUrl(url)) {
    return std::nullopt;
  }
  const std::filesystem::path raw(std::string(StripScheme(url)));
  std::error_code ec;
  // With the error_code overload a missing file gives false instead of throwing, and the decoded
  // form is tried next.
  if (!raw.empty() && std::filesystem::is_regular_file(raw, ec)) {
    return raw;
  }
  return ToPath(url);
}

}  // namespace sqg
