/*
 * Maps each event kind to a fixed lowercase label, with "unknown" for any value outside the enum.
 */
#include "songs/analysis/BeatEvent.hpp"

namespace sqg {

const char* BeatKindName(BeatKind kind) {
  switch (kind) {
    case BeatKind::Energy:
      return "energy";
    case BeatKind::Kick:
      return "kick";
    case BeatKind::Snare:
      return "snare";
    case BeatKind::HiHat:
      return "hihat";
  }
  return "unknown";
}

}  // namespace sqg
