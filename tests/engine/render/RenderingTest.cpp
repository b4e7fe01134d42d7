/*
 * Tests drawing code without a GPU, by handing it a device that records calls or returns fixed
 * glyph sizes. Queue tests submit quads between Begin and Flush and then read the recorded calls.
 * Text tests parse markup into runs and compare the size that Draw returns. The texture cache and
 * particle tests count paint calls and live particles.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/RichText.hpp"
#include "engine/render/TextRenderer.hpp"
#include "engine/render/TextureCache.hpp"

namespace sqg::render {
namespace {

// Records what reaches the device instead of drawing it.
class RecordingDevice final : public IRenderDevice {
 public:
  struct Call {
    int texture;
    std::size_t triangles;
    bool clipped;
  };
  std::vector<Call> calls;
  int created = 0;
  bool clipped = false;
  // One glyph stands for every character at every size, so text widths in the tests are simply 10
  // times the character count.
  Glyph glyph{{0, 10, 20}, 10.0f};

  int Width() const override { return 100; }
  int Height() const override { return 100; }
  void Clear(Color) override {}
  TextureInfo CreateTexture(const Image& image) override {
    // Ids count up from 1, so two textures created by the same device never share one.
    return {++created, image.Width(), image.Height()};
  }
  TextureInfo CreateRenderTarget(int width, int height, bool) override {
    return {++created, width, height};
  }
  void SetRenderTarget(int) override {}
  void DrawGeometry(int textureId, std::span<const Vertex>, std::span<const int> indices) override {
    // Stores the clip state in force at this moment, since SetClip may change it before the test
    // looks.
    calls.push_back({textureId, indices.size() / 3, clipped});
  }
  const Glyph& GetGlyph(char32_t, int, bool) override { return glyph; }
  float LineHeight(int pixelSize, bool) override { return static_cast<float>(pixelSize); }
  void SetClip(const RectF* clip) override { clipped = clip != nullptr; }
  Image ReadPixels() override { return {}; }
  void Present() override {}
};

// Submitted as textures 2, 1, 3, 1, 3 and drawn as 1, 2, 3, 3. The two order-0 quads become one
// call of 4 triangles, while the clip keeps the last two texture-3 quads apart.
TEST(RenderQueue, DrawsBySortingOrderKeepingSubmissionOrderAndMergingTextures) {
  RecordingDevice device;
  RenderQueue queue;
  queue.Begin();
  queue.AddRect(5, 2, {0, 0, 1, 1}, Color::White());
  queue.AddRect(0, 1, {0, 0, 1, 1}, Color::White());
  queue.AddRect(5, 3, {0, 0, 1, 1}, Color::White());
  queue.AddRect(0, 1, {0, 0, 1, 1}, Color::White());  // joins the first order-0 quad
  queue.PushClip({0, 0, 10, 10});
  queue.AddRect(5, 3, {0, 0, 1, 1}, Color::White());  // same texture but clipped: its own call
  queue.PopClip();
  queue.Flush(device);
  ASSERT_EQ(device.calls.size(), 4u);
  EXPECT_EQ(device.calls[0].texture, 1);
  EXPECT_EQ(device.calls[0].triangles, 4u);
  EXPECT_EQ(device.calls[1].texture, 2);
  EXPECT_EQ(device.calls[2].texture, 3);
  EXPECT_FALSE(device.calls[2].clipped);
  EXPECT_TRUE(device.calls[3].clipped);
  EXPECT_FALSE(device.clipped);  // the clip is lifted after the frame
}

TEST(TextureCache, PaintsEachNamedTextureOnce) {
  RecordingDevice device;
  TextureCache cache(device);
  int painted = 0;
  auto painter = [&] {
    ++painted;
    return Image(4, 4);
  };
  // Both calls use the same name, so the second must return the first texture without running the
  // painter again.
  const TextureInfo a = cache.Get("note", painter);
  const TextureInfo b = cache.Get("note", painter);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(painted, 1);
}

struct RichCase {
  const char* markup;
  std::vector<RichText::Run> runs;
};

class RichTextCases : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextCases, ParsesIntoStyledRuns) {
  EXPECT_EQ(RichText::Parse(GetParam().markup), GetParam().runs);
}

// The defaults describe unstyled text: no colour, and size 0 where no size tag applies.
RichText::Run R(std::string text, bool bold = false, std::optional<Color> color = std::nullopt,
                int size = 0, bool newLine = false) {
  return {std::move(text), bold, color, size, newLine};
}

const Color kRed{255, 0, 0, 255};
// Alpha 128 is the 80 at the end of #0000FF80; six-digit colours get 255.
const Color kHalfBlue{0, 0, 255, 128};

// A newline is not kept in the text but flagged on the run after it, so "1\n2" gives two runs and
// the second has newLine set. In "<b>x</color>" the stray closing tag stays as text, yet the open
// bold still covers it.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextCases,
    ::testing::Values(
        RichCase{"plain", {R("plain")}}, RichCase{"a<b>b</b>c", {R("a"), R("b", true), R("c")}},
        RichCase{"<color=#FF0000>r<size=40>R</size></color>",
                 {R("r", false, kRed), R("R", false, kRed, 40)}},
        RichCase{"<color=#0000FF80><b>x</b></color>", {R("x", true, kHalfBlue)}},
        RichCase{"<color=red>1\n2</color>", {R("1", false, kRed), R("2", false, kRed, 0, true)}},
        // Unknown, malformed and unbalanced tags stay as text.
        RichCase{"<i>x</i>", {R("<i>x</i>")}},
        RichCase{"<size=big>x</size>", {R("<size=big>x</size>")}},
        RichCase{"<b>x</color>", {R("x</color>", true)}}, RichCase{"1 < 2", {R("1 < 2")}}));

// Line breaks and multi-byte characters survive; only the tags go.
TEST(RichText, PlainDropsTheMarkup) {
  EXPECT_EQ(RichText::Plain("<b>Hola</b>\n<color=#00FF00>Мир</color>"), "Hola\nМир");
}

TEST(TextRenderer, WrapsBetweenWordsToFitTheBoxAndKeepsLongWordsWhole) {
  RecordingDevice device;  // every glyph 10 px wide, lines as tall as the size
  RenderQueue queue;
  const auto runs = RichText::Parse("aaa bbb ccc");
  struct Case {
    bool wrap;
    float boxWidth;
    Vec2 size;
  };
  // The text has 11 characters, so it is 110 wide on one line. At 75 "aaa bbb" (70) fits and "ccc"
  // wraps, giving 70 x 40. At 20 no word fits, so each takes its own line and sticks out, giving
  // 30 x 60.
  for (const Case& c : {Case{false, 75.0f, {110.0f, 20.0f}}, Case{true, 75.0f, {70.0f, 40.0f}},
                        Case{true, 20.0f, {30.0f, 60.0f}}, Case{true, 500.0f, {110.0f, 20.0f}}}) {
    TextRenderer::Style style;
    style.pixelSize = 20;
    style.wrap = c.wrap;
    const Vec2 size = TextRenderer::Draw(queue, device, runs, {0, 0, c.boxWidth, 100}, style);
    EXPECT_EQ(size, c.size) << c.wrap << " " << c.boxWidth;
  }
  // Newlines always break; sizes from markup set the line's height.
  TextRenderer::Style style;
  style.pixelSize = 20;
  // "ab" is 20 wide and 20 tall, and the second line is 30 tall, which gives 20 x 50.
  const auto twoLines = RichText::Parse("ab\n<size=30>c</size>");
  EXPECT_EQ(TextRenderer::Draw(queue, device, twoLines, {0, 0, 500, 100}, style),
            (Vec2{20.0f, 50.0f}));
}

TEST(ParticleSystem, BurstsLiveTheirLifetimeAndEmissionFollowsPlayAndStop) {
  ParticleSystem::Settings s;
  s.lifetime = 0.5f;
  s.emissionRate = 10.0f;
  s.maxParticles = 8;
  ParticleSystem p(s);
  p.Emit(20);  // capped by the pool
  EXPECT_EQ(p.AliveCount(), 8u);
  p.Update(0.6f);
  EXPECT_EQ(p.AliveCount(), 0u);

  p.Play();
  p.Update(0.25f);
  // The first step owes 2.5 particles and emits 2; the remaining half plus 1.0 from this step
  // makes the third.
  p.Update(0.1f);
  EXPECT_EQ(p.AliveCount(), 3u);  // 3.5 owed, whole particles only
  p.Stop();
  // The newest particle is now 0.1 + 0.45 = 0.55 s from the start of the step that emitted it,
  // past its 0.5 s lifetime. Continued emission would have left new ones alive.
  p.Update(0.45f);
  EXPECT_EQ(p.AliveCount(), 0u);
}

}  // namespace
}  // namespace sqg::render
