#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/render/AnimationClip.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace sqg::ui {

// A node of a canvas: a rectangle laid out in its parent, drawn before its
// children (later children on top), and a possible target of pointer events.
// The event system calls the handlers; anyone may subscribe to the events
// they raise (a fret button's down/up/enter/exit are how touches reach the
// game).
class Widget {
 public:
  explicit Widget(std::string widgetName = {});
  virtual ~Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  std::string name;
  RectTransform rect;
  // Only raycast targets are hit by pointers; interactive widgets are by default.
  bool raycastTarget = false;
  bool interactable = true;
  // What the widget's colour stands for in the screens' palette (0: nothing);
  // a theme recolours tagged widgets for the player's skin.
  std::uint8_t themeRole = 0;
  // Animated look of the widget and its children: alpha multiplies, scale
  // grows about the widget's centre, offset moves it (canvas units). They do
  // not change layout or where pointers hit.
  float alpha = 1.0f;
  float scale = 1.0f;
  render::Vec2 offset;
  // Takes an animator's sampled values (count-in numbers, popups, stars).
  void Apply(const render::AnimatedValues& values) {
    alpha = values.alpha;
    scale = values.scale;
    offset = {values.offsetX, values.offsetY};
  }

  template <class T, class... Args>
  T& AddChild(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *child;
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return ref;
  }
  Widget* Parent() const { return m_parent; }
  const std::vector<std::unique_ptr<Widget>>& Children() const { return m_children; }
  // The first descendant (depth first) with this name.
  Widget* Find(const std::string& childName);

  void SetActive(bool active) { m_active = active; }
  bool IsActiveSelf() const { return m_active; }
  bool IsActiveInHierarchy() const;

  // Canvas-unit rectangle from the last layout pass.
  render::RectF WorldRect() const { return m_worldRect; }
  virtual void Layout(render::RectF parentRect);
  // Lays out this widget alone, leaving its children where the last layout
  // put them (for a list that lays out only the rows in view).
  void Place(render::RectF parentRect) { m_worldRect = rect.Resolve(parentRect); }
  void DrawTree(UiDrawContext& ctx);
  // The top-most active raycast target under `point` in this subtree.
  Widget* Raycast(render::Vec2 point);

  // Pointer handlers, called by the event system.
  virtual void OnPointerDown(const PointerEventData& e) { m_onPointerDown.Raise(e); }
  virtual void OnPointerUp(const PointerEventData& e) { m_onPointerUp.Raise(e); }
  virtual void OnPointerEnter(const PointerEventData& e) { m_onPointerEnter.Raise(e); }
  virtual void OnPointerExit(const PointerEventData& e) { m_onPointerExit.Raise(e); }
  virtual void OnPointerClick(const PointerEventData& e) { m_onPointerClick.Raise(e); }
  // Dragging: a widget that wants drags (a scroll view) takes them over from
  // the widget first pressed once the pointer has moved far enough.
  virtual bool WantsDrag() const { return false; }
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual bool WantsScroll() const { return false; }
  virtual void OnScroll(const PointerEventData&) {}
  // Keyboard focus (input fields).
  virtual bool WantsFocus() const { return false; }
  virtual void OnFocusChanged(bool) {}
  virtual void OnTextInput(std::string_view) {}
  virtual void OnKeyName(std::string_view) {}

  Event<const PointerEventData&>& PointerDown() { return m_onPointerDown; }
  Event<const PointerEventData&>& PointerUp() { return m_onPointerUp; }
  Event<const PointerEventData&>& PointerEnter() { return m_onPointerEnter; }
  Event<const PointerEventData&>& PointerExit() { return m_onPointerExit; }
  Event<const PointerEventData&>& PointerClick() { return m_onPointerClick; }

 protected:
  virtual void Draw(UiDrawContext&) {}
  // A widget's own momentary scale on top of `scale` (a pressed button sinks).
  virtual float FeedbackScale() const { return 1.0f; }
  // Children are drawn between these two calls (a scroll view clips them).
  virtual void BeginChildren(UiDrawContext&) {}
  virtual void EndChildren(UiDrawContext&) {}
  // Draws every child in order; a scroll view draws its items from layers.
  virtual void DrawChildren(UiDrawContext& ctx);
  // Whether a point hits this widget itself; children are tested separately.
  virtual bool HitTest(render::Vec2 point) const { return m_worldRect.Contains(point); }
  // Children outside this widget's rectangle cannot be hit (scroll view contents).
  virtual bool ClipsChildren() const { return false; }

  render::RectF m_worldRect;

 private:
  Widget* m_parent = nullptr;
  std::vector<std::unique_ptr<Widget>> m_children;
  bool m_active = true;
  Signal<const PointerEventData&> m_onPointerDown;
  Signal<const PointerEventData&> m_onPointerUp;
  Signal<const PointerEventData&> m_onPointerEnter;
  Signal<const PointerEventData&> m_onPointerExit;
  Signal<const PointerEventData&> m_onPointerClick;
};

}  // namespace sqg::ui
