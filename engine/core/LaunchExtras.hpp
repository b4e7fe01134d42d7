#pragma once

#include <map>
#include <optional>
#include <string>

namespace sqg {

// Key/value strings given to the game when it is launched (the command line's
// --extra K=V), read the way a mobile launch intent's string extras are read.
class LaunchExtras {
 public:
  LaunchExtras() = default;
  explicit LaunchExtras(std::map<std::string, std::string> values) : m_values(std::move(values)) {}

  // Parses "key=value"; throws std::invalid_argument without '=' or key.
  static std::pair<std::string, std::string> ParsePair(const std::string& text);

  void Set(const std::string& key, std::string value) { m_values[key] = std::move(value); }
  // The value, or nothing when the extra was not given.
  std::optional<std::string> GetStringExtra(const std::string& key) const;
  bool Has(const std::string& key) const { return m_values.contains(key); }
  const std::map<std::string, std::string>& All() const { return m_values; }

 private:
  std::map<std::string, std::string> m_values;
};

}  // namespace sqg
