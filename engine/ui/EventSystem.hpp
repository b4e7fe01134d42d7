#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/InputEvents.hpp"
#include "engine/ui/Canvas.hpp"

namespace sqg::ui {

// Routes pointers to widgets. Every pointer (the mouse, each finger) is
// tracked on its own: the widget under it gets enter and exit as it moves,
// also while pressed, so a finger sliding from one fret button onto the next
// leaves the first and enters the second. The widget pressed gets the up
// wherever the pointer is released, and a click only if released over it.
// Fingers leave their widget when lifted; the mouse keeps hovering. Positions
// are screen pixels with y down; the engine's y-up events are turned over
// with the screen height.
class EventSystem {
 public:
  static constexpr float kDragThreshold = 10.0f;  // pixels

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  void PointerDown(int pointerId, render::Vec2 screen);
  void PointerMove(int pointerId, render::Vec2 screen);
  void PointerUp(int pointerId, render::Vec2 screen);
  // The platform lost the pointer (window left, touch cancelled): an up without a click.
  void PointerCancel(int pointerId);
  void Scroll(render::Vec2 screen, float notches);
  // Feeds an engine pointer event (y up, origin bottom-left).
  void HandleEvent(const PointerEvent& event, float screenHeight);

  // Keyboard focus for text entry.
  Widget* Focused() const { return m_focused; }
  void SetFocus(Widget* widget);
  // Told whether a widget that takes text has the focus, so the platform
  // turns its text input on and off.
  void SetTextFocusListener(std::function<void(bool)> listener) {
    m_textFocusListener = std::move(listener);
  }
  void TextInput(std::string_view utf8);
  void KeyName(std::string_view key);

  // Forgets widgets of a canvas about to be destroyed, without sending events.
  void Forget(const Widget* widget);

  // The live canvases, the one on top first (tools list what is on screen).
  const std::vector<Canvas*>& Canvases() const { return m_canvases; }

  Widget* Hovered(int pointerId) const;
  Widget* Pressed(int pointerId) const;

 private:
  struct PointerState {
    Widget* hovered = nullptr;
    Widget* pressed = nullptr;
    Widget* dragging = nullptr;
    render::Vec2 pressScreen;
    render::Vec2 lastScreen;
    bool clickEligible = false;
  };

  Widget* Raycast(render::Vec2 screen);
  const Canvas* CanvasOf(const Widget* widget) const;
  PointerEventData MakeData(int pointerId, const PointerState& state, render::Vec2 screen,
                            const Widget* target) const;
  void UpdateHover(int pointerId, PointerState& state, Widget* target, render::Vec2 screen);

  void SortCanvases();
  std::vector<Canvas*> m_canvases;  // highest sorting order first
  std::map<int, PointerState> m_pointers;
  Widget* m_focused = nullptr;
  double m_eventAge = kUnstamped;  // of the engine event being routed
  std::function<void(bool)> m_textFocusListener;
};

}  // namespace sqg::ui
