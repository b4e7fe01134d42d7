#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ui/Text.hpp"
#include "engine/ui/Widget.hpp"

namespace sqg {

// How early or late the player's hits came, as bars of 10 ms from the
// window's early edge to its late edge (hits beyond fall into the edge bars),
// with a line at the note's time, the words "early" and "late" under its two
// sides and the mean offset in milliseconds above. Drawn from plain quads in
// the canvas; it owns its labels and lays itself out inside its rectangle.
class HitErrorHistogram : public ui::Widget {
 public:
  static constexpr int kBins = 25;              // 10 ms each: -125 .. +125 ms
  static constexpr int kCentreBin = kBins / 2;  // the bin of a hit right on time

  explicit HitErrorHistogram(std::string widgetName = "HitErrors");

  // Offsets in seconds, press less note time (negative: early). `perfect`
  // and `good` are the grade limits in seconds that tint the bars.
  void SetOffsets(const std::vector<float>& offsets, float perfect, float good);
  const std::array<int, kBins>& Counts() const { return m_counts; }
  // Rounded mean offset in milliseconds (0 without hits).
  int MeanMilliseconds() const { return m_meanMs; }

  // For the screen to put in the player's language.
  ui::Text* title = nullptr;
  ui::Text* earlyLabel = nullptr;
  ui::Text* lateLabel = nullptr;
  ui::Text* meanLabel = nullptr;

 protected:
  void Draw(ui::UiDrawContext& ctx) override;

 private:
  std::array<int, kBins> m_counts{};
  int m_meanMs = 0;
  float m_perfect = 0.05F;
  float m_good = 0.1F;
};

}  // namespace sqg
