#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sqg::input {

// Which keyboard keys play which string. Each string has three keys, one from
// each of three layouts: the number row (1 2 3), the home row (J K L) and the
// arrows (Left Down Right). Keys are named as the platform names them
// ("1", "J", "Left", …) and can be rebound in a small JSON file:
//   {"strings": [["1", "J", "Left"], ["2", "K", "Down"], ["3", "L", "Right"]]}
class KeyBindings {
 public:
  static constexpr int kStrings = 3;
  static constexpr int kKeysPerString = 3;
  using StringKeys = std::array<std::string, kKeysPerString>;

  static KeyBindings Defaults();
  // The file's bindings; defaults when it does not exist. A file that cannot
  // be read as bindings also gives the defaults, with a warning in the log,
  // so that a broken settings file never keeps the player from playing.
  // `warn` gets the line saying why a file was not used (default: the
  // process log).
  static KeyBindings Load(const std::filesystem::path& file,
                          const std::function<void(const std::string&)>& warn = {});
  void Save(const std::filesystem::path& file) const;

  const StringKeys& Keys(int stringIndex) const { return m_strings.at(stringIndex); }
  void Bind(int stringIndex, int slot, std::string key);
  // The string a key plays, if any; names compare without case.
  std::optional<int> StringOf(std::string_view key) const;
  static bool IsBackKey(std::string_view key);

 private:
  std::array<StringKeys, kStrings> m_strings;
};

}  // namespace sqg::input
