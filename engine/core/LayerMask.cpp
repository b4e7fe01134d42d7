/*
 * Maps layer names to their index in one fixed table and back, and builds masks by setting one bit
 * per index.
 */
#include "engine/core/LayerMask.hpp"

#include <array>

namespace sqg {

namespace {

constexpr std::array<std::string_view, 32> kLayerNames = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "Notes",
    "NoteLargeIndicator",
    "NoteConnector",
    "EndLargeNoteIndicator",
    "NoteMissTrigger",
    "Pressdown",
    "NoteDestroyTrigger",
    "",
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // The slots past the last initializer hold empty views, which an empty name would otherwise
  // match.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < kLayerNames.size(); ++i) {
    if (kLayerNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= static_cast<int>(kLayerNames.size())) return {};
  return kLayerNames[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    // "UI" is index 5 and "Notes" is index 8, so the two together give 32 + 256 = 288.
    if (layer >= 0) mask.value |= 1U << layer;
  }
  return mask;
}

}  // namespace sqg
