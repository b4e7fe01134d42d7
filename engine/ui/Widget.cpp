/*
 * Walks the widget tree for layout, drawing and hit testing. Layout stores canvas rectangles that
 * the other two read, so it must run before them. Drawing goes from parent to child and first to
 * last, and hit testing goes the opposite way, so the widget seen on top is the one hit.
 */
#include "engine/ui/Widget.hpp"

namespace sqg::ui {

Widget::Widget(std::string widgetName) : name(std::move(widgetName)) {}

Widget* Widget::Find(const std::string& childName) {
  for (auto& child : m_children) {
    if (child->name == childName) return child.get();
    if (Widget* found = child->Find(childName)) return found;
  }
  return nullptr;
}

bool Widget::IsActiveInHierarchy() const {
  for (const Widget* w = this; w; w = w->m_parent) {
    if (!w->m_active) return false;
  }
  return true;
}

void Widget::Layout(render::RectF parentRect) {
  m_worldRect = rect.Resolve(parentRect);
  for (auto& child : m_children) child->Layout(m_worldRect);
}

void Widget::DrawTree(UiDrawContext& ctx) {
  // Returning here skips the whole subtree.
  if (!m_active || alpha <= 0.0f || scale <= 0.0f) return;
  const float drawScale = scale * FeedbackScale();
  const bool animated = alpha != 1.0f || drawScale != 1.0f || offset.x != 0.0f || offset.y != 0.0f;
  if (!animated) {
    Draw(ctx);
    BeginChildren(ctx);
    DrawChildren(ctx);
    EndChildren(ctx);
    return;
  }
  // Scale about the widget's centre in pixels: p' = c + (p - c) * scale.
  UiDrawContext local = ctx;
  const render::RectF px = ctx.ToPixels(m_worldRect);
  const render::Vec2 c = px.Center() + offset * ctx.scale;
  local.scale = ctx.scale * drawScale;
  // With the centre at pixel 100, drawScale 2 and no offsets this gives -100, so an edge at 90
  // lands on -100 + 180 = 80, twice as far from the centre.
  local.offset = c * (1.0f - drawScale) + (ctx.offset + offset * ctx.scale) * drawScale;
  local.alpha = ctx.alpha * alpha;
  Draw(local);
  BeginChildren(local);
  DrawChildren(local);
  EndChildren(local);
}

void Widget::DrawChildren(UiDrawContext& ctx) {
  for (auto& child : m_children) child->DrawTree(ctx);
}

Widget* Widget::Raycast(render::Vec2 point) {
  if (!m_active) return nullptr;
  if (!ClipsChildren() || m_worldRect.Contains(point)) {
    // Later children are drawn on top, so they are asked first.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
      if (Widget* hit = (*it)->Raycast(point)) return hit;
    }
  }
  // Null lets the caller go on to earlier siblings, so a widget that is no target does not block
  // those behind it.
  return raycastTarget && HitTest(point) ? this : nullptr;
}

}  // namespace sqg::ui
