#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/HeadlessPlatform.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/Preferences.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/ThemeApplier.hpp"
#include "gameplay/engine/PlayPreferences.hpp"
#include "screens/menu/ButtonToggle.hpp"
#include "screens/menu/PlayOptionsPages.hpp"
#include "screens/menu/TimingSettingsPopup.hpp"
#include "tests/support/StandInServices.hpp"

namespace sqg {
namespace {

// A player tapping a key 40 ms after every click, the key events stamped with
// the moment of the tap: the page measures 40 ms and Save stores it.
TEST(TimingSettingsPopup, TappingAlongMeasuresTheOffsetAndSaveStoresIt) {
  const auto root =
      std::filesystem::temp_directory_path() / ("sqg-timing-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  {
    World world{std::make_unique<HeadlessPlatform>(60.0)};
    world.Scenes().CreateScene("Settings");
    Preferences preferences(root);
    ui::Canvas canvas;
    TimingSettingsPopup::Widgets widgets;
    auto& slider = canvas.Root().AddChild<ui::Slider>("Offset");
    slider.minValue = -300.0f;
    slider.maxValue = 300.0f;
    slider.wholeNumbers = true;
    widgets.offset = &slider;
    widgets.offsetValue = &canvas.Root().AddChild<ui::Text>("Value");
    widgets.save = &ScreenLayout::Button(canvas.Root(), "Save", "Save", {0.5f, 0.5f});
    GameObject& object = world.CreateGameObject("Timing");
    object.SetActive(false);
    auto& page = object.AddComponent<TimingSettingsPopup>(widgets);
    testing::StandInServices standIns(world);
    standIns.Give(page);
    page.Construct(preferences, nullptr);
    object.SetActive(true);
    world.Step(1);
    page.Open();

    constexpr double kStep = 1.0 / 60.0;
    constexpr double kLate = 0.040;
    std::size_t beatsSeen = 0;
    std::optional<double> tapAt;
    for (int frame = 0; frame < 600 && page.Calibration().Taps() < 8; ++frame) {
      world.Step(1);
      const auto& beats = page.Calibration().Beats();
      if (beats.size() > beatsSeen) {
        beatsSeen = beats.size();
        tapAt = beats.back() + kLate;
      }
      // Delivered at the next frame's start, stamped with how long before it the tap was.
      const double nextStart = world.GetTime().RealtimeSinceStartup() + kStep;
      if (tapAt && nextStart >= *tapAt) {
        world.GetInput().Enqueue(KeyEvent{KeyCode::J, true, nextStart - *tapAt});
        world.GetInput().Enqueue(KeyEvent{KeyCode::J, false, nextStart - *tapAt});
        tapAt.reset();
      }
    }
    world.Step(1);
    ASSERT_GE(page.Calibration().Taps(), 8);
    EXPECT_EQ(page.Calibration().OffsetMs(), 40);
    EXPECT_EQ(slider.Value(), 40.0f);
    EXPECT_EQ(widgets.offsetValue->GetText(), "+40 ms");
    EXPECT_EQ(PlayPreferences::OffsetMs(preferences), 0) << "not stored before Save";
    widgets.save->OnPointerClick({});
    EXPECT_EQ(PlayPreferences::OffsetMs(Preferences(root)), 40);
    world.Shutdown();
  }
  std::filesystem::remove_all(root);
}

// The page's two switches as the player meets them: they show their state by colour and knob
// once the page is open (the skin's colours do not repaint them), and a second click turns
// each off again, stored at once.
TEST(TimingSettingsPopup, ItsSwitchesShowTheirStateAndTurnBothWays) {
  const auto root =
      std::filesystem::temp_directory_path() / ("sqg-timing-sw-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  {
    World world{std::make_unique<HeadlessPlatform>(60.0)};
    Scene& scene = world.Scenes().CreateScene("Settings");
    Preferences preferences(root);
    GameObject& owner = world.CreateGameObject("SettingsCanvas");
    TimingSettingsPopup& page = PlayOptionsPages::BuildTiming(scene, owner);
    testing::StandInServices standIns(world);
    standIns.Give(page);
    // The page is the only canvas here, dressed by its own theme applier.
    auto* theme = world.FindObjectOfType<ThemeApplier>(true);
    auto* pageCanvas = world.FindObjectOfType<ui::CanvasComponent>(true);
    ASSERT_NE(theme, nullptr);
    ASSERT_NE(pageCanvas, nullptr);
    standIns.Give(*theme);
    page.Construct(preferences, nullptr);
    world.Step(1);
    page.Open();
    world.Step(2);
    ui::Widget& pageRoot = pageCanvas->GetCanvas().Root();
    // Before the first tap the pad already counts: a note and 0.
    auto* pad = dynamic_cast<ui::Button*>(pageRoot.Find("TapPad"));
    ASSERT_NE(pad, nullptr);
    EXPECT_NE(pad->Find("Icon"), nullptr);
    EXPECT_EQ(ScreenLayout::LabelOf(*pad)->GetText(), "0");
    for (const char* key : {PlayPreferences::kTimingMarker, PlayPreferences::kHitSounds}) {
      const std::string name =
          key == PlayPreferences::kTimingMarker ? "TimingMarkerSwitch" : "HitSoundsSwitch";
      auto* track = dynamic_cast<ui::Button*>(pageRoot.Find(name));
      ASSERT_NE(track, nullptr) << name;
      auto* knob = dynamic_cast<ui::Image*>(track->Find("Knob"));
      ASSERT_NE(knob, nullptr) << name;
      const ButtonToggle looks(nullptr, nullptr);
      EXPECT_EQ(track->color, looks.offImage.color) << name;
      EXPECT_EQ(knob->rect.anchorMin.x, 0.0f) << name;

      track->OnPointerClick({});
      EXPECT_TRUE(PlayPreferences::Flag(preferences, key)) << name;
      EXPECT_EQ(track->color, looks.onImage.color) << name;
      EXPECT_EQ(knob->rect.anchorMin.x, 1.0f) << name;

      track->OnPointerClick({});
      EXPECT_FALSE(PlayPreferences::Flag(preferences, key)) << name;
      EXPECT_EQ(track->color, looks.offImage.color) << name;
      EXPECT_EQ(knob->rect.anchorMin.x, 0.0f) << name;
    }
    world.Shutdown();
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace sqg
