#pragma once

#include <cstdint>
#include <string>

namespace sqg {

// One remote value as text, with the client's conversions.
class RemoteConfigValue {
 public:
  enum class Source { Static, Default, Remote };

  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, Source source) : m_text(std::move(text)), m_source(source) {}

  const std::string& StringValue() const { return m_text; }
  // "true", "1", "yes", "y", "on" (any case) are true; anything else false.
  bool BooleanValue() const;
  // A whole number (a fraction is cut towards zero); 0 when not a number.
  std::int64_t LongValue() const;
  Source GetSource() const { return m_source; }

 private:
  std::string m_text;
  Source m_source = Source::Static;
};

}  // namespace sqg
