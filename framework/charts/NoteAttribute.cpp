/*
 * Translates between attribute names and members through one table that is searched in both
 * directions.
 */
#include "framework/charts/NoteAttribute.hpp"

#include <array>
#include <utility>

namespace sqg {

namespace {

// A new member needs a row here and a larger size; without the row its name is not recognised.
constexpr std::array<std::pair<std::string_view, NoteAttribute>, 8> kNames{{
    {"None", NoteAttribute::None},
    {"Splash", NoteAttribute::Splash},
    {"Drum", NoteAttribute::Drum},
    {"Redoblante", NoteAttribute::Redoblante},
    {"Fire", NoteAttribute::Fire},
    {"Explotion", NoteAttribute::Explotion},
    {"Ray", NoteAttribute::Ray},
    {"SuperRay", NoteAttribute::SuperRay},
}};

}  // namespace

std::optional<NoteAttribute> ParseNoteAttribute(std::string_view name) {
  for (const auto& [text, member] : kNames) {
    if (text == name) return member;
  }
  return std::nullopt;
}

std::string_view NoteAttributeName(NoteAttribute attribute) {
  for (const auto& [text, member] : kNames) {
    if (member == attribute) return text;
  }
  // Reached only for a value that has no row.
  return "None";
}

}  // namespace sqg
