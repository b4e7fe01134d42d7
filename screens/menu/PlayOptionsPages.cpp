/*
 * Builds the timing page and the key page of the settings screen, both in the same order: a canvas
 * with a panel, the widgets gathered in a struct, a PopupController on the page's object, then the
 * page's own controller. That last controller is added to the owner, not to the page's object,
 * which is switched off here. The caller gets it back and decides what opens the page.
 */
#include "screens/menu/PlayOptionsPages.hpp"

#include "engine/core/Scene.hpp"
#include "engine/ui/Slider.hpp"
#include "framework/popups/PopupController.hpp"
#include "framework/ui/ScreenCanvas.hpp"
#include "gameplay/engine/PlayPreferences.hpp"
#include "screens/menu/ButtonToggle.hpp"

namespace sqg {

namespace {

constexpr render::Color kOptionsSecondary{92, 80, 170, 255};

// A switch row inside a page: its label on the left, the switch on the right.
ButtonToggle& Switch(Scene& scene, ScreenCanvas& page, ui::Widget& panel, const char* name,
                     const char* key, const char* english, float y) {
  // Rows are placed by a fraction of the panel's height. On the 1560 high timing panel, 0.65 and
  // 0.74 lie about 140 units apart, which leaves 30 between switches 110 high.
  page.Label(panel, std::string(name) + "Label", key, english, {0.4f, y}, {640.0f, 110.0f}, 50.0f)
      .align = render::TextRenderer::Align::Left;
  return ButtonToggle::BuildSwitch(scene, panel, std::string(name) + "Switch", {0.83f, y},
                                   {200.0f, 110.0f});
}

}  // namespace

TimingSettingsPopup& PlayOptionsPages::BuildTiming(Scene& scene, GameObject& owner) {
  ScreenCanvas page(owner, "TimingPage", 20);
  ui::Image& panel = ScreenLayout::PopupPanel(page.Root(), {980.0f, 1560.0f});
  TimingSettingsPopup::Widgets widgets;
  page.Label(panel, "Title", "CalibrationTitle", "Audio offset", {0.5f, 0.07f}, {900.0f, 120.0f},
             72.0f);
  page.Label(panel, "Hint", "CalibrationHint", "Tap any key or click on each beat", {0.5f, 0.16f},
             {880.0f, 150.0f}, 48.0f, 2);
  // The pad shows how many taps were counted (0 before the first, so it reads as a counter
  // under a note to tap) and, once they agree, the offset.
  widgets.tapPad = &ScreenLayout::Button(panel, "TapPad", "", {0.5f, 0.32f}, {820.0f, 280.0f},
                                         kOptionsSecondary);
  ScreenLayout::AddIcon(*widgets.tapPad, render::Icon::Note);
  // The pad's own caption serves as the measured text, so no separate label is created.
  widgets.measured = ScreenLayout::LabelOf(*widgets.tapPad);
  widgets.offsetValue =
      &ScreenLayout::Label(panel, "OffsetValue", "0 ms", {0.5f, 0.48f}, {600.0f, 100.0f}, 60.0f);
  auto& slider = panel.AddChild<ui::Slider>("Offset");
  slider.rect = ui::RectTransform::At({0.5f, 0.55f}, {820.0f, 60.0f});
  // The range is symmetric around zero, so early and late offsets have the same limit, and whole
  // numbers keep the value in full milliseconds.
  slider.minValue = static_cast<float>(-PlayPreferences::kMaxOffsetMs);
  slider.maxValue = static_cast<float>(PlayPreferences::kMaxOffsetMs);
  slider.wholeNumbers = true;
  slider.interactable = true;
  widgets.offset = &slider;
  widgets.markerSwitch = &Switch(scene, page, panel, "TimingMarker", "SettingsTimingMarker",
                                 "Early/late marker", 0.65f);
  widgets.soundsSwitch =
      &Switch(scene, page, panel, "HitSounds", "SettingsHitSounds", "Hit sounds", 0.74f);
  widgets.save =
      &page.Button(panel, "Save", "CalibrationSave", "Save", {0.27f, 0.88f}, {420.0f, 140.0f});
  ui::Button& back = page.Button(panel, "Back", "Back", "Back", {0.73f, 0.88f}, {420.0f, 140.0f},
                                 kOptionsSecondary);
  auto& popup = page.Object().AddComponent<PopupController>();
  // Filled in before the controller is created below, which receives the struct as it is then.
  widgets.popup = &popup;
  page.Object().SetActive(false);
  auto& controller = owner.AddComponent<TimingSettingsPopup>(widgets);
  // The handler refers to the controller, so the controller also keeps the subscription. Close is
  // used instead of hiding the popup directly, so the page can end its own work too.
  controller.Keep(back.OnClick().Subscribe([&controller] { controller.Close(); }));
  return controller;
}

KeyBindingsPopup& PlayOptionsPages::BuildKeys(Scene&, GameObject& owner) {
  ScreenCanvas page(owner, "KeysPage", 20);
  ui::Image& panel = ScreenLayout::PopupPanel(page.Root(), {980.0f, 1300.0f});
  page.Label(panel, "Title", "SettingsKeys", "Keys", {0.5f, 0.08f}, {900.0f, 120.0f}, 72.0f);
  page.Label(panel, "Hint", "KeysHint", "Click a key, then press the new one", {0.5f, 0.19f},
             {880.0f, 150.0f}, 48.0f, 2);
  KeyBindingsPopup::Widgets widgets;
  // One row per string, marked with the string's colour as the neck shows it.
  constexpr render::Color kStringColors[3] = {
      {230, 70, 70, 255}, {80, 200, 100, 255}, {70, 130, 230, 255}};
  // Three rows and three columns, like the colour table above, have to agree with kStrings and
  // kKeysPerString, which size widgets.keys. A place left null is skipped when the keys are wired
  // and drawn.
  for (std::size_t s = 0; s < 3; ++s) {
    // Gives 0.34, 0.49 and 0.64 of the 1300 high panel: rows 195 units apart for buttons 130 high.
    const float y = 0.34f + 0.15f * static_cast<float>(s);
    auto& mark = panel.AddChild<ui::Image>("String" + std::to_string(s));
    mark.rect = ui::RectTransform::At({0.1f, y}, {70.0f, 70.0f});
    mark.color = kStringColors[s];
    // The mark is only a picture, so it takes no part in pointer hits.
    mark.raycastTarget = false;
    for (std::size_t k = 0; k < 3; ++k) {
      // The columns fall at 0.32, 0.57 and 0.82 of the 980 wide panel, 245 units apart, which
      // leaves 25 between buttons 220 wide. Captions start empty because ShowKeys writes the key
      // names on opening.
      widgets.keys[s][k] = &ScreenLayout::Button(
          panel, "Key" + std::to_string(s) + std::to_string(k), "",
          {0.32f + 0.25f * static_cast<float>(k), y}, {220.0f, 130.0f}, kOptionsSecondary);
    }
  }
  widgets.defaults = &page.Button(panel, "Defaults", "KeysReset", "Defaults", {0.27f, 0.86f},
                                  {420.0f, 140.0f}, kOptionsSecondary);
  ui::Button& back = page.Button(panel, "Back", "Back", "Back", {0.73f, 0.86f}, {420.0f, 140.0f});
  auto& popup = page.Object().AddComponent<PopupController>();
  widgets.popup = &popup;
  page.Object().SetActive(false);
  auto& controller = owner.AddComponent<KeyBindingsPopup>(widgets);
  // Close also drops a pending wait, so a key pressed after leaving the page is not bound.
  controller.Keep(back.OnClick().Subscribe([&controller] { controller.Close(); }));
  return controller;
}

}  // namespace sqg
