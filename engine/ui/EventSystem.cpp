/*
 * Turns pointer, wheel and key input into widget callbacks. A hit test asks the canvases from the
 * highest sorting order down, and a state kept per pointer remembers the widgets hovered, pressed
 * and dragged, so that a release goes back to the widget that took the press. These are plain
 * pointers into the widget trees, so a canvas must be removed, or a widget forgotten, before it is
 * destroyed.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <utility>

namespace sqg::ui {

namespace {

// The nearest widget from `w` upwards that takes drags.
Widget* DragHandler(Widget* w) {
  for (; w; w = w->Parent()) {
    if (w->WantsDrag()) return w;
  }
  return nullptr;
}

Widget* ScrollHandler(Widget* w) {
  for (; w; w = w->Parent()) {
    if (w->WantsScroll()) return w;
  }
  return nullptr;
}

const Widget* RootOf(const Widget* w) {
  while (w && w->Parent()) w = w->Parent();
  return w;
}

}  // namespace

void EventSystem::AddCanvas(Canvas* canvas) {
  // Adding a canvas twice changes nothing; a duplicate would be hit-tested twice.
  if (std::find(m_canvases.begin(), m_canvases.end(), canvas) != m_canvases.end()) return;
  // Of two canvases with the same sorting order the one added later is drawn
  // over the other, so it is hit first: new canvases go in front, and the
  // stable sort keeps them there among their equals.
  m_canvases.insert(m_canvases.begin(), canvas);
  SortCanvases();
}

// A canvas's sorting order may be set after it was added (overlays set it
// once built), so the order is refreshed before every hit test.
void EventSystem::SortCanvases() {
  std::stable_sort(m_canvases.begin(), m_canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder > b->sortingOrder;
  });
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  std::erase(m_canvases, canvas);
  // Drop every reference into the removed tree.
  for (auto& [id, state] : m_pointers) {
    // The slots are visited by address so that each can be emptied in place.
    for (Widget** w : {&state.hovered, &state.pressed, &state.dragging}) {
      if (*w && RootOf(*w) == &canvas->Root()) *w = nullptr;
    }
  }
  // The focused widget itself is not told; only the platform's listener hears that text entry is
  // over.
  if (m_focused && RootOf(m_focused) == &canvas->Root()) {
    m_focused = nullptr;
    if (m_textFocusListener) m_textFocusListener(false);
  }
}

void EventSystem::Forget(const Widget* widget) {
  for (auto& [id, state] : m_pointers) {
    for (Widget** w : {&state.hovered, &state.pressed, &state.dragging}) {
      if (*w == widget) *w = nullptr;
    }
  }
  if (m_focused == widget) {
    m_focused = nullptr;
    if (m_textFocusListener) m_textFocusListener(false);
  }
}

Widget* EventSystem::Raycast(render::Vec2 screen) {
  SortCanvases();
  for (Canvas* canvas : m_canvases) {
    if (Widget* hit = canvas->Raycast(screen)) return hit;
  }
  return nullptr;
}

const Canvas* EventSystem::CanvasOf(const Widget* widget) const {
  // A canvas owns its root by value, so the root's address identifies the canvas. A widget outside
  // every registered canvas gives null.
  const Widget* root = RootOf(widget);
  for (const Canvas* canvas : m_canvases) {
    if (&const_cast<Canvas*>(canvas)->Root() == root) return canvas;
  }
  return nullptr;
}

PointerEventData EventSystem::MakeData(int pointerId, const PointerState& state,
                                       render::Vec2 screen, const Widget* target) const {
  PointerEventData data;
  data.pointerId = pointerId;
  data.age = m_eventAge;
  const Canvas* canvas = target ? CanvasOf(target) : nullptr;
  if (canvas) {
    data.position = canvas->ScreenToCanvas(screen);
    data.pressPosition = canvas->ScreenToCanvas(state.pressScreen);
    // The canvas offset cancels out of a difference, so only the scale matters: at scale 0.5, a
    // move of 20 pixels is 40 canvas units.
    data.delta = (screen - state.lastScreen) * (1.0f / canvas->Scale());
  } else {
    data.position = screen;
    data.pressPosition = state.pressScreen;
    data.delta = screen - state.lastScreen;
  }
  return data;
}

void EventSystem::UpdateHover(int pointerId, PointerState& state, Widget* target,
                              render::Vec2 screen) {
  if (target == state.hovered) return;
  if (Widget* old = state.hovered) {
    // The slot changes before each callback, so a widget that asks for the hovered widget during
    // its exit sees none.
    state.hovered = nullptr;
    old->OnPointerExit(MakeData(pointerId, state, screen, old));
  }
  state.hovered = target;
  if (target) target->OnPointerEnter(MakeData(pointerId, state, screen, target));
}

void EventSystem::PointerDown(int pointerId, render::Vec2 screen) {
  // A second down without an up in between (a lost release): the first press ends without a click.
  if (auto it = m_pointers.find(pointerId); it != m_pointers.end() && it->second.pressed) {
    PointerState& old = it->second;
    old.clickEligible = false;
    Widget* pressed = std::exchange(old.pressed, nullptr);
    pressed->OnPointerUp(MakeData(pointerId, old, old.lastScreen, pressed));
  }
  // Creates the state on a pointer's first contact. It is looked up only now, after the lost press
  // above has been ended.
  PointerState& state = m_pointers[pointerId];
  state.pressScreen = screen;
  state.lastScreen = screen;
  Widget* target = Raycast(screen);
  UpdateHover(pointerId, state, target, screen);
  if (!target || !target->IsActiveInHierarchy()) {
    SetFocus(nullptr);
    return;
  }
  state.pressed = target;
  state.clickEligible = true;
  state.dragging = nullptr;
  // Focus moves before the down is sent. Pressing a widget that does not want focus takes it away
  // from a text field.
  SetFocus(target->WantsFocus() ? target : nullptr);
  target->OnPointerDown(MakeData(pointerId, state, screen, target));
}

void EventSystem::PointerMove(int pointerId, render::Vec2 screen) {
  PointerState& state = m_pointers[pointerId];
  UpdateHover(pointerId, state, Raycast(screen), screen);
  // Distance is measured from the press, not from the last move: two moves of 6 pixels in one
  // direction make 12 and start a drag. The first OnDrag still carries only the latest 6.
  if (state.pressed && !state.dragging && (screen - state.pressScreen).Length() >= kDragThreshold) {
    // A drag that starts on a button inside a scroll view scrolls instead of clicking.
    state.dragging = DragHandler(state.pressed);
    if (state.dragging && state.dragging != state.pressed) state.clickEligible = false;
  }
  if (state.dragging) state.dragging->OnDrag(MakeData(pointerId, state, screen, state.dragging));
  // Stored last, because the data built above takes its delta from the previous position.
  state.lastScreen = screen;
}

void EventSystem::PointerUp(int pointerId, render::Vec2 screen) {
  auto it = m_pointers.find(pointerId);
  if (it == m_pointers.end()) return;
  PointerState& state = it->second;
  Widget* under = Raycast(screen);
  UpdateHover(pointerId, state, under, screen);
  if (Widget* pressed = state.pressed) {
    // Emptied before the callbacks, so that the press is already over for code they call. The
    // order is up, click, then end of drag.
    state.pressed = nullptr;
    pressed->OnPointerUp(MakeData(pointerId, state, screen, pressed));
    // The active state is asked for after OnPointerUp, since that callback can hide the widget;
    // the hit test was made before it.
    if (state.clickEligible && under == pressed && pressed->IsActiveInHierarchy()) {
      pressed->OnPointerClick(MakeData(pointerId, state, screen, pressed));
    }
  }
  if (Widget* dragging = state.dragging) {
    state.dragging = nullptr;
    dragging->OnEndDrag(MakeData(pointerId, state, screen, dragging));
  }
  state.lastScreen = screen;
  if (pointerId != kMousePointerId) {
    // A lifted finger no longer points at anything.
    UpdateHover(pointerId, state, nullptr, screen);
    m_pointers.erase(pointerId);
  }
}

void EventSystem::PointerCancel(int pointerId) {
  auto it = m_pointers.find(pointerId);
  if (it == m_pointers.end()) return;
  PointerState& state = it->second;
  state.clickEligible = false;
  // A cancel brings no position of its own, so the last known one is used and the deltas come out
  // as zero.
  const render::Vec2 at = state.lastScreen;
  if (Widget* pressed = state.pressed) {
    state.pressed = nullptr;
    pressed->OnPointerUp(MakeData(pointerId, state, at, pressed));
  }
  if (Widget* dragging = state.dragging) {
    state.dragging = nullptr;
    dragging->OnEndDrag(MakeData(pointerId, state, at, dragging));
  }
  UpdateHover(pointerId, state, nullptr, at);
  m_pointers.erase(pointerId);
}

void EventSystem::Scroll(render::Vec2 screen, float notches) {
  Widget* target = ScrollHandler(Raycast(screen));
  if (!target) return;
  // A throwaway state with both positions at the pointer gives a zero delta and leaves the tracked
  // mouse state untouched.
  PointerState state;
  state.pressScreen = state.lastScreen = screen;
  PointerEventData data = MakeData(kMousePointerId, state, screen, target);
  data.scrollDelta = notches;
  target->OnScroll(data);
}

void EventSystem::HandleEvent(const PointerEvent& event, float screenHeight) {
  // With a screen 1920 high, an event at y 1900, near the top, becomes y 20.
  const render::Vec2 screen{event.position.x, screenHeight - event.position.y};
  m_eventAge = event.age;
  // Resets the age on every way out of the function, so pointer calls made directly, not through
  // an engine event, carry kUnstamped.
  struct Unstamp {
    double& age;
    ~Unstamp() { age = kUnstamped; }
  } unstamp{m_eventAge};
  switch (event.phase) {
    case PointerPhase::Down:
      PointerDown(event.pointerId, screen);
      break;
    case PointerPhase::Move:
      PointerMove(event.pointerId, screen);
      break;
    case PointerPhase::Up:
      PointerUp(event.pointerId, screen);
      break;
    case PointerPhase::Cancel:
      PointerCancel(event.pointerId);
      break;
  }
}

void EventSystem::SetFocus(Widget* widget) {
  if (widget == m_focused) return;
  Widget* old = m_focused;
  // Assigned before the callbacks, so both widgets already see the new focus.
  m_focused = widget;
  if (old) old->OnFocusChanged(false);
  if (widget) widget->OnFocusChanged(true);
  // Moving focus from one widget straight to another sends a single true, with no false between.
  if (m_textFocusListener) m_textFocusListener(widget != nullptr);
}

void EventSystem::TextInput(std::string_view utf8) {
  if (m_focused) m_focused->OnTextInput(utf8);
}

void EventSystem::KeyName(std::string_view key) {
  if (m_focused) m_focused->OnKeyName(key);
}

Widget* EventSystem::Hovered(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : it->second.hovered;
}

Widget* EventSystem::Pressed(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : it->second.pressed;
}

}  // namespace sqg::ui
