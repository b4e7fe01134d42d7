/*
 * Translates between content kinds and their names by scanning one shared table.
 */
#include "framework/content/ContentKind.hpp"

#include <array>
#include <utility>

namespace sqg {

namespace {
// The size must equal the number of rows: a spare row would be {Scene, ""}, and an empty name
// would then read as Scene.
constexpr std::array<std::pair<ContentKind, std::string_view>, 6> kNames{{
    {ContentKind::Scene, "scene"},
    {ContentKind::AudioClip, "audio"},
    {ContentKind::Chart, "chart"},
    {ContentKind::Texture, "texture"},
    {ContentKind::Template, "template"},
    {ContentKind::Data, "data"},
}};
}  // namespace

std::string_view ContentKindName(ContentKind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  return "data";
}

std::optional<ContentKind> ContentKindFromName(std::string_view name) {
  for (const auto& [k, n] : kNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

}  // namespace sqg
