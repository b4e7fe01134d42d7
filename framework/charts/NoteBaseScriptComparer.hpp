#pragma once

#include <cmath>
#include <concepts>

#include "framework/charts/NoteData.hpp"

namespace sqg {

// Orders note objects by the time of their notes, ascending; a NaN time sorts
// before every number and equals another NaN. Works on any note object that
// hands out its note through Note(), and on pointers to such objects.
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
  requires requires(const T& t) {
    { t.Note() } -> std::convertible_to<const NoteData&>;
  }
  static int Compare(const T& x, const T& y) { return Compare(x.Note(), y.Note()); }

  template <typename T>
  static int Compare(const T* x, const T* y) {
    return Compare(*x, *y);
  }

  // For ordered containers and std::sort.
  template <typename T>
  bool operator()(const T& x, const T& y) const {
    return Compare(x, y) < 0;
  }
};

}  // namespace sqg
