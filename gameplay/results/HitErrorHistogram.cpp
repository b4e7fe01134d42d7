/*
 * Sorts hit offsets into a fixed row of time bins and draws them as bars. SetOffsets does the
 * counting and writes the mean, while Draw only reads the stored counts and grade limits, so new
 * offsets show on the next drawing. The captions are child widgets made in the constructor, and
 * their room is left free by the bars.
 */
#include "gameplay/results/HitErrorHistogram.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiDrawContext.hpp"

namespace sqg {

namespace {

constexpr float kBinSeconds = 0.010F;
constexpr render::Color kPerfect{0x7C, 0xFF, 0x6B, 0xFF};
constexpr render::Color kGood{0x6B, 0xD5, 0xFF, 0xFF};
constexpr render::Color kBad{0xFF, 0xB3, 0x47, 0xFF};

ui::Text& Caption(ui::Widget& parent, const char* name, const char* text, ui::RectTransform rect,
                  float size) {
  auto& label = parent.AddChild<ui::Text>(name, text);
  label.rect = rect;
  label.fontSize = size;
  label.raycastTarget = false;
  label.color = render::Color{200, 200, 215, 255};
  return label;
}

}  // namespace

// The labels are made here and their pointers stay set, so SetOffsets can write the mean without a
// null check.
HitErrorHistogram::HitErrorHistogram(std::string widgetName) : ui::Widget(std::move(widgetName)) {
  raycastTarget = false;
  // One line above the bars: the title on the left half, the mean on the right.
  title = &Caption(*this, "Title", "Timing",
                   {{0.0F, 0.0F}, {0.6F, 0.0F}, {0.5F, 0.0F}, {}, {0.0F, 40.0F}}, 32.0F);
  meanLabel = &Caption(*this, "Mean", "0 ms",
                       {{0.6F, 0.0F}, {1.0F, 0.0F}, {0.5F, 0.0F}, {}, {0.0F, 40.0F}}, 30.0F);
  earlyLabel = &Caption(*this, "Early", "EARLY",
                        {{0.0F, 1.0F}, {0.5F, 1.0F}, {0.5F, 1.0F}, {}, {0.0F, 34.0F}}, 26.0F);
  lateLabel = &Caption(*this, "Late", "LATE",
                       {{0.5F, 1.0F}, {1.0F, 1.0F}, {0.5F, 1.0F}, {}, {0.0F, 34.0F}}, 26.0F);
}

// Each call replaces the earlier result, as the counts are cleared first.
void HitErrorHistogram::SetOffsets(const std::vector<float>& offsets, float perfect, float good) {
  m_perfect = perfect;
  m_good = good;
  m_counts.fill(0);
  double sum = 0.0;
  for (const float hit : offsets) {
    // Rounds to the nearest bin, so bin 12 holds about -5 to +5 ms. A hit at -0.034 s gives
    // floor(-3.4 + 0.5) = -3 and lands in bin 9. A plain cast would round towards zero and pull
    // early hits one bin later.
    const int bin = static_cast<int>(std::floor(hit / kBinSeconds + 0.5F)) + kCentreBin;
    // A hit at +0.2 s would be bin 32 and is counted in bin 24, the last one.
    ++m_counts[static_cast<std::size_t>(std::clamp(bin, 0, kBins - 1))];
    sum += hit;
  }
  // The mean uses the true offsets, not the clamped bins, so far hits weigh in fully. The empty
  // case is split off to avoid dividing by zero.
  m_meanMs =
      offsets.empty()
          ? 0
          : static_cast<int>(std::lround(sum / static_cast<double>(offsets.size()) * 1000.0));
  meanLabel->SetText((m_meanMs > 0 ? "+" : "") + std::to_string(m_meanMs) + " ms");
}

void HitErrorHistogram::Draw(ui::UiDrawContext& ctx) {
  const render::RectF box = ctx.ToPixels(WorldRect());
  // The bars stand between the captions above and the words below.
  const float top = box.y + 48.0F * ctx.scale;
  const float bottom = box.y + box.h - 36.0F * ctx.scale;
  // The captions take 84 scaled units of height; a box no taller than that has no room for bars.
  if (bottom <= top) return;
  // The tallest bar fills the whole height and the others scale against it. The lower bound of 1
  // keeps the division valid when there are no hits.
  const int most = std::max(1, *std::max_element(m_counts.begin(), m_counts.end()));
  const float width = box.w / static_cast<float>(kBins);
  ctx.queue.AddRect(ctx.sortingOrder, 0, {box.x, bottom, box.w, std::max(1.0F, ctx.scale * 2.0F)},
                    render::Color{255, 255, 255, 60}.ScaleAlpha(ctx.alpha));
  for (int i = 0; i < kBins; ++i) {
    const float height = (bottom - top) *
                         static_cast<float>(m_counts[static_cast<std::size_t>(i)]) /
                         static_cast<float>(most);
    if (height <= 0.0F) continue;
    // A bar is tinted by the distance of its bin's centre from the note. With limits of 0.05 and
    // 0.1 s, bin 9 stands for 0.03 s and is perfect, bin 4 for 0.08 s and is good, bin 0 for 0.12
    // s and is bad.
    const float at = std::abs(static_cast<float>(i - kCentreBin)) * kBinSeconds;
    const render::Color color = at <= m_perfect ? kPerfect : (at <= m_good ? kGood : kBad);
    const float gap = std::max(1.0F, width * 0.15F);
    ctx.queue.AddRect(
        ctx.sortingOrder, 0,
        {box.x + width * static_cast<float>(i) + gap * 0.5F, bottom - height, width - gap, height},
        color.ScaleAlpha(ctx.alpha));
  }
  // The note's time.
  const float centre = box.x + box.w * 0.5F;
  const float line = std::max(2.0F, ctx.scale * 3.0F);
  ctx.queue.AddRect(
      ctx.sortingOrder, 0,
      {centre - line * 0.5F, top - 4.0F * ctx.scale, line, bottom - top + 8.0F * ctx.scale},
      render::Color{255, 255, 255, 200}.ScaleAlpha(ctx.alpha));
}

}  // namespace sqg
