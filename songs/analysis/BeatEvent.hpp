#pragma once

namespace sqg {

// Kinds of event the beat detector reports; the numbers are part of the
// callback contract (other values are ignored by listeners).
enum class BeatKind : int {
  Energy = 0,
  Kick = 1,
  Snare = 2,
  HiHat = 3,
};

// One detected onset. `time` is the position in the analysed audio, in
// seconds, at which the onset sounds.
struct BeatEvent {
  double time = 0.0;
  BeatKind kind = BeatKind::Energy;
};

// "energy", "kick", "snare" or "hihat".
const char* BeatKindName(BeatKind kind);

}  // namespace sqg
