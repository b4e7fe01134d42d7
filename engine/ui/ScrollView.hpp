#pragma once

#include "engine/ui/Image.hpp"

namespace sqg::ui {

// A clipped viewport onto a taller content widget, scrolled vertically by
// dragging (mouse or finger, also when the drag starts on a button inside),
// by the mouse wheel, or by setting the vertical position.
class ScrollView : public Image {
 public:
  explicit ScrollView(std::string widgetName = {});

  float wheelStep = 120.0f;  // canvas units per wheel notch

  // The scrolled content; its height is `Content().rect.sizeDelta.y`.
  Widget& Content() { return *m_content; }
  // 1 shows the top of the content, 0 its bottom.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  Event<float>& OnValueChanged() { return m_onValueChanged; }

  void Layout(render::RectF parentRect) override;
  bool WantsDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;
  bool WantsScroll() const override { return true; }
  void OnScroll(const PointerEventData& e) override;

 protected:
  void BeginChildren(UiDrawContext& ctx) override;
  void EndChildren(UiDrawContext& ctx) override;
  bool ClipsChildren() const override { return true; }

 private:
  float Range() const;
  void ScrollBy(float units);

  Widget* m_content = nullptr;
  float m_offset = 0.0f;  // canvas units scrolled down from the top
  Signal<float> m_onValueChanged;
};

}  // namespace sqg::ui
