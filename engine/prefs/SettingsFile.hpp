#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sqg {

// The optional JSON settings files of the services' stand-in back ends
// ("consent.json", "remote_config.json", ...): a missing file means "use the
// defaults", a present one must be valid.
class SettingsFile {
 public:
  using Reader = std::function<void(const nlohmann::json& document)>;

  // Parses the file and hands the document to `read`, which copies the fields
  // it knows. Nothing happens when the file cannot be opened. Malformed JSON or
  // a field of the wrong type throws std::runtime_error("<what> settings not
  // valid: <detail>").
  static void Read(const std::filesystem::path& file, std::string_view what, const Reader& read);
};

}  // namespace sqg
