#pragma once

#include <string>
#include <utility>

namespace sqg {

// A named text record. Note types and difficulty names are such records:
// score lookup tells note types apart by Name(), the kind predicates of a
// note read Value().
class TextRecord {
 public:
  TextRecord() = default;
  TextRecord(std::string name, std::string value)
      : m_name(std::move(name)), m_value(std::move(value)) {}

  const std::string& Name() const { return m_name; }
  const std::string& Value() const { return m_value; }

  bool operator==(const TextRecord&) const = default;

 private:
  std::string m_name;
  std::string m_value;
};

}  // namespace sqg
