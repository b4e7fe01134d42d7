#pragma once

#include <cmath>
#include <concepts>
#include <type_traits>

#include "gameplay/charts/NoteData.hpp"

namespace sqg {

// Orders note objects by the time of their notes, ascending; a NaN time sorts
// before every number and equals another NaN. Works on anything that hands
// out its note data through GetNoteData() (a reference or a pointer-like).
class NoteBaseScriptComparer {
 public:
  static int CompareTimes(float x, float y) {
    if (x < y) return -1;
    if (x > y) return 1;
    if (x == y) return 0;
    // At least one NaN.
    if (std::isnan(x)) return std::isnan(y) ? 0 : -1;
    return 1;
  }

  static int Compare(const NoteData& x, const NoteData& y) { return CompareTimes(x.time, y.time); }

  template <typename T>
    requires requires(const T& t) { t.GetNoteData(); }
  static int Compare(const T& x, const T& y) {
    return Compare(Data(x.GetNoteData()), Data(y.GetNoteData()));
  }

  template <typename T>
  bool operator()(const T& x, const T& y) const {
    return Compare(x, y) < 0;
  }

 private:
  static const NoteData& Data(const NoteData& note) { return note; }
  template <typename P>
  static const NoteData& Data(const P& pointer) {
    return *pointer;
  }
};

}  // namespace sqg
