#include "engine/ui/ScrollView.hpp"

#include <algorithm>

namespace sqg::ui {

ScrollView::ScrollView(std::string widgetName) : Image(std::move(widgetName)) {
  raycastTarget = true;
  color = render::Color::Clear();
  look = Look::Plain;
  m_content = &AddChild<Widget>("Content");
  m_content->rect = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, 0.0f}};
}

float ScrollView::Range() const {
  return std::max(0.0f, m_content->rect.sizeDelta.y - m_worldRect.h);
}

float ScrollView::VerticalNormalizedPosition() const {
  const float range = Range();
  return range <= 0.0f ? 1.0f : 1.0f - m_offset / range;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
  ScrollBy((1.0f - std::clamp(position, 0.0f, 1.0f)) * Range() - m_offset);
}

void ScrollView::ScrollBy(float units) {
  const float next = std::clamp(m_offset + units, 0.0f, Range());
  if (next == m_offset) return;
  m_offset = next;
  m_content->rect.anchoredPosition.y = -m_offset;
  m_content->Layout(m_worldRect);
  m_onValueChanged.Raise(VerticalNormalizedPosition());
}

void ScrollView::Layout(render::RectF parentRect) {
  m_worldRect = rect.Resolve(parentRect);
  m_offset = std::clamp(m_offset, 0.0f, Range());
  m_content->rect.anchoredPosition.y = -m_offset;
  for (const auto& child : Children()) child->Layout(m_worldRect);
}

void ScrollView::OnDrag(const PointerEventData& e) {
  ScrollBy(-e.delta.y);
}

void ScrollView::OnScroll(const PointerEventData& e) {
  ScrollBy(-e.scrollDelta * wheelStep);
}

void ScrollView::BeginChildren(UiDrawContext& ctx) {
  ctx.queue.PushClip(ctx.ToPixels(m_worldRect));
}

void ScrollView::EndChildren(UiDrawContext& ctx) {
  ctx.queue.PopClip();
}

}  // namespace sqg::ui
