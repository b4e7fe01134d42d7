#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sqg {

// Selects the visual effect played when a note is hit. Charts store the
// member's name; the spelling of the names is part of the chart format.
enum class NoteAttribute : std::int32_t {
  None = 0,
  Splash = 1,
  Drum = 2,
  Redoblante = 3,
  Fire = 4,
  Explotion = 5,
  Ray = 6,
  SuperRay = 7,
};

// The member whose name equals `name` exactly (case-sensitive), if any.
std::optional<NoteAttribute> ParseNoteAttribute(std::string_view name);

std::string_view NoteAttributeName(NoteAttribute attribute);

}  // namespace sqg
