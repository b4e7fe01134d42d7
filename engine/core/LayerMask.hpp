#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace sqg {

// Objects live on one of 32 named layers; a mask is a set of layers. The
// names are the project's fixed layer table (the engine's defaults first,
// then the play scene's layers).
struct LayerMask {
  std::uint32_t value = 0;

  static constexpr int kDefault = 0;

  // The layer's index, or -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" for an unused index.
  static std::string_view LayerToName(int layer);
  // Unknown names are left out of the mask.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1U << layer)) != 0;
  }
  friend bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace sqg
