#pragma once

#include <optional>
#include <vector>

namespace sqg {

// Measures how late a player hears the game: the moments clicks were started
// and the moments the player tapped along, all on one clock, give each tap's
// distance to its nearest click; the offset is their median once taps far
// from it (a missed beat, a double tap) are dropped.
class OffsetCalibration {
 public:
  static constexpr int kMinTaps = 6;
  // A tap further than this from the first median is not an attempt at that beat.
  static constexpr double kOutlier = 0.08;

  void Reset();
  void AddBeat(double time) { m_beats.push_back(time); }
  void AddTap(double time);
  int Taps() const { return static_cast<int>(m_offsets.size()); }
  const std::vector<double>& Beats() const { return m_beats; }
  // The player's offset in milliseconds (positive: they tap after the click
  // starts), once enough taps agree; none before.
  std::optional<int> OffsetMs() const;

 private:
  std::vector<double> m_beats;
  std::vector<double> m_offsets;
};

}  // namespace sqg
