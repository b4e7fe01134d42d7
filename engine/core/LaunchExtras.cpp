/*
 * Splits launch arguments into key and value, and looks values up by key.
 */
#include "engine/core/LaunchExtras.hpp"

#include <stdexcept>

namespace sqg {

std::pair<std::string, std::string> LaunchExtras::ParsePair(const std::string& text) {
  // Only the first '=' splits, so "a=b=c" gives "a" and "b=c", and "a=" gives an empty value.
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    throw std::invalid_argument("Extra must be KEY=VALUE: " + text);
  return {text.substr(0, eq), text.substr(eq + 1)};
}

std::optional<std::string> LaunchExtras::GetStringExtra(const std::string& key) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

}  // namespace sqg
