#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/Theme.hpp"
#include "framework/ui/ThemeApplier.hpp"

namespace sqg {
namespace {

// A one-line title in a card: it shrinks a little, then is cut with an
// ellipsis, and never needs more than its width at the smallest size.
TEST(Ellipsize, TitlesShrinkThenAreCutToTheirWidth) {
  struct Case {
    std::string text;
    bool cut;
  };
  constexpr float kWidth = 700.0f;
  for (const Case& c : {Case{"Steel Horizon", false}, Case{"Velvet Elevator Extended", false},
                        Case{"A Very Long Song Title From A Pack With Subtitles (Live)", true},
                        Case{"Очень длинное название песни из пакета песен", true}}) {
    const auto fitted = ScreenLayout::Ellipsize(c.text, kWidth, 52.0f, 42.0f);
    EXPECT_GE(fitted.fontSize, 42.0f) << c.text;
    EXPECT_LE(fitted.fontSize, 52.0f) << c.text;
    EXPECT_GE(ScreenLayout::FitFontSize(fitted.text, kWidth, 52.0f), fitted.fontSize - 0.01f)
        << fitted.text;
    const bool endsWithEllipsis =
        fitted.text.size() >= 3 && fitted.text.substr(fitted.text.size() - 3) == "\u2026";
    EXPECT_EQ(endsWithEllipsis, c.cut) << fitted.text;
    if (!c.cut) {
      EXPECT_EQ(fitted.text, c.text);
    }
  }
}

// A screen built in the default palette takes the player's skin's colours by role.
TEST(ThemeApplier, TaggedWidgetsTakeTheSkinsColours) {
  ui::Widget root;
  ui::Button& play = ScreenLayout::Button(root, "Play", "Play", {0.5f, 0.5f});
  ui::Text& title = ScreenLayout::Title(root, "Menu");
  ui::Image& popup = ScreenLayout::PopupPanel(root, {800.0f, 600.0f});
  ui::Button& plain =
      ScreenLayout::Button(root, "Odd", "Odd", {0.5f, 0.7f}, {400.0f, 140.0f}, {1, 2, 3, 255});
  for (int skin = 0; skin < 4; ++skin) {
    ThemeApplier::Apply(root, skin);
    const Theme& theme = Theme::ForSkin(skin);
    EXPECT_EQ(play.color, theme.primary) << skin;
    EXPECT_EQ(title.color, theme.title) << skin;
    EXPECT_EQ(popup.color, theme.surface) << skin;
    EXPECT_EQ(plain.color, (render::Color{1, 2, 3, 255}))
        << skin;  // not a palette colour: left alone
  }
  EXPECT_NE(Theme::ForSkin(1).primary, Theme::ForSkin(0).primary);
}

}  // namespace
}  // namespace sqg
