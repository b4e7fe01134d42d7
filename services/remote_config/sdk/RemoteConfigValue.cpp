/*
 * Turns the stored text into a boolean or a whole number. Both conversions trim white space first
 * and report no error: text they cannot read gives false or 0.
 */
#include "services/remote_config/sdk/RemoteConfigValue.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace sqg {

namespace {
std::string Trimmed(const std::string& text) {
  const auto begin =
      std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
  const auto end = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) {
                     return std::isspace(c);
                   }).base();
  // For a text of white space only, begin stands at the end and end at the start, hence the
  // comparison.
  return begin < end ? std::string(begin, end) : std::string();
}
}  // namespace

bool RemoteConfigValue::BooleanValue() const {
  std::string text = Trimmed(m_text);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text == "true" || text == "1" || text == "yes" || text == "y" || text == "on";
}

std::int64_t RemoteConfigValue::LongValue() const {
  const std::string text = Trimmed(m_text);
  std::int64_t whole = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
  // The whole text must be used up. "2.7" stops at the point and goes on to the second pass, which
  // gives 2; so does a number too large for 64 bits, which is then clamped.
  if (error == std::errc() && end == text.data() + text.size()) return whole;
  double real = 0.0;
  const auto [realEnd, realError] = std::from_chars(text.data(), text.data() + text.size(), real);
  if (realError != std::errc() || realEnd != text.data() + text.size() || !std::isfinite(real))
    return 0;
  // As a double the maximum rounds up to 2^63, which the cast could not hold, so equality is
  // clamped too.
  if (real >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
    return std::numeric_limits<std::int64_t>::max();
  if (real <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
    return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(real);
}

}  // namespace sqg
