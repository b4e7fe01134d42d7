#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/InputEvents.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Widget.hpp"

namespace sqg::e2e {

// Drives a running game the way a player does: frames go by, the screens
// are found by their scene names and widgets by their names, and clicks and
// touches are pointer events through the engine's input queue, so they pass
// the same routing as a finger on the screen.
//
// Headless runs draw nothing, so nothing lays the canvases out for a screen
// size; the driver lays every canvas out for its picture (540 × 960, the
// size the launcher's input router assumes) before it points at a widget.
class GameDriver {
 public:
  static constexpr float kScreenWidth = 540.0F;
  static constexpr float kScreenHeight = 960.0F;

  explicit GameDriver(World& world) : m_world(world) {}

  World& GetWorld() { return m_world; }
  std::int64_t Frames() const { return m_frames; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_world.Step(1);
      ++m_frames;
    }
  }

  // Steps until `done` holds. False after `realSeconds` of wall time, or once
  // `gameSeconds` of game time have passed and at least kMinRealSeconds of
  // wall time too: music, charts and downloads load on worker threads in
  // real time while headless frames fly by, so a game-time budget alone
  // would give up on them on a fast or a busy machine.
  static constexpr double kMinRealSeconds = 5.0;
  bool RunUntil(const std::function<bool()>& done, double gameSeconds = 120.0,
                double realSeconds = 60.0) {
    using Clock = std::chrono::steady_clock;
    const double start = m_world.GetTime().UnscaledTime();
    const auto began = Clock::now();
    auto realPassed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    while (!done()) {
      if (realPassed() > realSeconds) return false;
      if (m_world.GetTime().UnscaledTime() - start > gameSeconds &&
          realPassed() > std::min(kMinRealSeconds, realSeconds)) {
        return false;
      }
      Step();
    }
    return true;
  }

  // Steps `gameSeconds` of game time at most, until `done` holds.
  bool RunFor(double gameSeconds, const std::function<bool()>& done) {
    const double start = m_world.GetTime().UnscaledTime();
    while (!done()) {
      if (m_world.GetTime().UnscaledTime() - start > gameSeconds) return false;
      Step();
    }
    return true;
  }

  // Like RunUntil, one frame per frame time of wall clock: for waits on
  // things that count real time (a video ad's countdown).
  bool RunUntilInRealTime(const std::function<bool()>& done, double seconds) {
    const double frame = 1.0 / 60.0;
    return RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::duration<double>(frame));
          return done();
        },
        seconds * 2.0, seconds);
  }

  std::string ActiveScene() const {
    const Scene* scene = m_world.Scenes().GetActiveScene();
    return scene != nullptr ? scene->Name() : std::string();
  }
  bool RunUntilActive(const std::string& scene, double gameSeconds = 120.0) {
    return RunUntil([&] { return ActiveScene() == scene; }, gameSeconds);
  }

  // The top-most active widget of that name on any enabled canvas.
  ui::Widget* FindWidget(const std::string& name) {
    for (ui::Canvas* canvas : CanvasesTopFirst()) {
      if (ui::Widget* found = FindActive(canvas->Root(), name)) return found;
    }
    return nullptr;
  }
  // The top-most active widget of that name with a text among its
  // descendants reading `text` (list entries share their names).
  ui::Widget* FindWidgetShowing(const std::string& name, const std::string& text) {
    for (ui::Canvas* canvas : CanvasesTopFirst()) {
      if (ui::Widget* found = FindActiveShowing(canvas->Root(), name, text)) return found;
    }
    return nullptr;
  }
  // Clicks that entry; one scrolled out of the list (and so hidden) is
  // scrolled to first.
  bool ClickShowing(const std::string& name, const std::string& text) {
    ui::Widget* widget = FindWidgetShowing(name, text);
    if (widget == nullptr) {
      for (ui::Canvas* canvas : CanvasesTopFirst()) {
        if (ui::Widget* hidden = FindActiveShowing(canvas->Root(), name, text, true)) {
          ScrollIntoView(*hidden);
          break;
        }
      }
      Step(2);
      widget = FindWidgetShowing(name, text);
    }
    return widget != nullptr && Click(*widget);
  }
  bool RunUntilWidget(const std::string& name, double gameSeconds = 30.0) {
    return RunUntil([&] { return FindWidget(name) != nullptr; }, gameSeconds);
  }

  // Presses and releases at the widget's centre (one frame apart); false when
  // no such widget is showing.
  bool Click(const std::string& name) {
    ui::Widget* widget = FindWidget(name);
    return widget != nullptr && Click(*widget);
  }
  bool Click(ui::Widget& widget) {
    ScrollIntoView(widget);
    const Vector2 at = CentreOf(widget);
    Send(kClickPointer, at, PointerPhase::Down);
    Step();
    Send(kClickPointer, at, PointerPhase::Up);
    Step();
    return true;
  }
  // Clicks until `scene` is active, as a player taps again on a screen that
  // is still opening (buttons wait for their screen's intro).
  bool ClickTo(const std::string& name, const std::string& scene, double gameSeconds = 20.0) {
    return RunUntil(
        [&] {
          if (ActiveScene() == scene) return true;
          Click(name);
          return RunFor(0.5, [&] { return ActiveScene() == scene; });
        },
        gameSeconds);
  }
  // A finger put down on (or lifted from) a widget, held between the calls.
  bool TouchDown(const std::string& name, int finger) {
    ui::Widget* widget = FindWidget(name);
    if (widget == nullptr) return false;
    m_touches[finger % kFingers] = CentreOf(*widget);
    Send(finger, m_touches[finger % kFingers], PointerPhase::Down);
    return true;
  }
  void TouchUp(int finger) { Send(finger, m_touches[finger % kFingers], PointerPhase::Up); }

  template <class T>
  T* Find() const {
    return m_world.FindObjectOfType<T>();
  }

  // Names of the active widgets on screen, for failure messages.
  std::string DescribeScreen() {
    std::string text = "active scene " + ActiveScene() + "; widgets:";
    for (ui::Canvas* canvas : CanvasesTopFirst()) Describe(canvas->Root(), text);
    return text;
  }

 private:
  static constexpr int kClickPointer = 0;
  static constexpr int kFingers = 4;

  std::vector<ui::Canvas*> CanvasesTopFirst() {
    std::vector<ui::Canvas*> canvases;
    for (auto* component : m_world.FindObjectsOfType<ui::CanvasComponent>()) {
      ui::Canvas& canvas = component->GetCanvas();
      if (!canvas.enabled) continue;
      canvas.SetScreenSize(kScreenWidth, kScreenHeight);
      canvases.push_back(&canvas);
    }
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return canvases;
  }

  static ui::Widget* FindActive(ui::Widget& widget, const std::string& name) {
    if (!widget.IsActiveSelf()) return nullptr;
    if (widget.name == name) return &widget;
    for (const auto& child : widget.Children()) {
      if (ui::Widget* found = FindActive(*child, name)) return found;
    }
    return nullptr;
  }

  static ui::Widget* FindActiveShowing(ui::Widget& widget, const std::string& name,
                                       const std::string& text, bool hiddenToo = false) {
    if (!widget.IsActiveSelf() && !hiddenToo) return nullptr;
    if (widget.name == name && Shows(widget, text, hiddenToo)) return &widget;
    for (const auto& child : widget.Children()) {
      if (ui::Widget* found = FindActiveShowing(*child, name, text, hiddenToo)) return found;
    }
    return nullptr;
  }
  static bool Shows(ui::Widget& widget, const std::string& text, bool hiddenToo = false) {
    if (auto* label = dynamic_cast<ui::Text*>(&widget);
        label != nullptr && label->GetText() == text)
      return true;
    for (const auto& child : widget.Children()) {
      if ((hiddenToo || child->IsActiveSelf()) && Shows(*child, text, hiddenToo)) return true;
    }
    return false;
  }

  static void Describe(ui::Widget& widget, std::string& text) {
    if (!widget.IsActiveSelf()) return;
    if (!widget.name.empty()) text += " " + widget.name;
    for (const auto& child : widget.Children()) Describe(*child, text);
  }

  // The engine counts y upwards from the bottom of the picture.
  Vector2 CentreOf(ui::Widget& widget) {
    CanvasesTopFirst();
    const render::RectF r = widget.WorldRect();
    for (auto* component : m_world.FindObjectsOfType<ui::CanvasComponent>()) {
      ui::Canvas& canvas = component->GetCanvas();
      if (!Contains(canvas.Root(), widget)) continue;
      const render::Vec2 screen = canvas.CanvasToScreen({r.x + r.w * 0.5F, r.y + r.h * 0.5F});
      return {screen.x, kScreenHeight - screen.y};
    }
    return {};
  }
  // A list entry below the fold is scrolled to first, as a player would.
  void ScrollIntoView(ui::Widget& widget) {
    for (ui::Widget* parent = widget.Parent(); parent != nullptr; parent = parent->Parent()) {
      auto* scroll = dynamic_cast<ui::ScrollView*>(parent);
      if (scroll == nullptr) continue;
      for (int stepIndex = 0; stepIndex <= 20 && !Inside(widget, *scroll); ++stepIndex) {
        scroll->SetVerticalNormalizedPosition(1.0F - static_cast<float>(stepIndex) / 20.0F);
        CanvasesTopFirst();
      }
      // The list shows the entries now in view at the end of the frame.
      Step();
      return;
    }
  }
  static bool Inside(const ui::Widget& widget, const ui::Widget& area) {
    const render::RectF r = widget.WorldRect();
    const render::RectF a = area.WorldRect();
    return r.y >= a.y && r.y + r.h <= a.y + a.h;
  }
  static bool Contains(const ui::Widget& root, const ui::Widget& widget) {
    for (const ui::Widget* w = &widget; w != nullptr; w = w->Parent()) {
      if (w == &root) return true;
    }
    return false;
  }

  void Send(int pointer, Vector2 at, PointerPhase phase) {
    m_world.GetInput().Enqueue(PointerEvent{pointer, at, phase});
  }

  World& m_world;
  std::int64_t m_frames = 0;
  Vector2 m_touches[kFingers]{};
};

}  // namespace sqg::e2e
