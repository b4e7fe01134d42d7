#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render/OwnedTexture.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/TextureInfo.hpp"
#include "engine/ui/Image.hpp"

namespace sqg::ui {

// A clipped viewport onto a taller content widget, scrolled vertically by
// dragging (mouse or finger, also when the drag starts on a button inside),
// by the mouse wheel, or by setting the vertical position.
//
// The content's children (the items: rows of a list) are drawn as layers:
// each visible item is drawn once into a texture of its own and that texture
// is copied to where the item stands, so a scrolling frame costs a copy per
// visible row. Every frame an item's drawing is queued as if the list were
// not scrolled and fingerprinted; only an item whose fingerprint changed (a
// new text, a highlight, an animation) is drawn into its layer again. Items
// outside the viewport are not drawn at all.
//
// Layout, too, costs the rows in view rather than the whole list: an item
// out of view has only its own rectangle placed, and its children stay where
// its last layout put them, out of view as well (an item leaving the view is
// laid out once more where it went), so nothing there answers a touch.
class ScrollView : public Image {
 public:
  explicit ScrollView(std::string widgetName = {});

  float wheelStep = 120.0f;  // canvas units per wheel notch
  // Off draws the items straight into the frame, as any widget.
  bool cacheItems = true;
  // Pixels around an item that its layer keeps (glows, shadows); an item
  // drawing further out is drawn straight into the frame instead.
  static constexpr int kLayerMargin = 6;
  // Items drawn into their layers again in the last frame (for tests and
  // benchmarks: 0 while only scrolling).
  int LayersRedrawn() const { return m_layersRedrawn; }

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
  void DrawChildren(UiDrawContext& ctx) override;
  bool ClipsChildren() const override { return true; }

 private:
  struct Layer {
    const Widget* item = nullptr;
    render::OwnedTexture texture;
    std::uint64_t fingerprint = 0;
    bool used = false;
  };

  float Range() const;
  void LayoutContent();
  void ScrollBy(float units);
  void DrawContent(UiDrawContext& ctx);
  void DrawItem(UiDrawContext& ctx, Widget& item, render::RectF unscrolledContent);
  Layer& LayerOf(const Widget& item, int width, int height, render::IRenderDevice& device);
  void ReleaseUnusedLayers();

  Widget* m_content = nullptr;
  float m_offset = 0.0f;  // canvas units scrolled down from the top
  Signal<float> m_onValueChanged;
  std::unordered_set<const Widget*> m_itemsInView;  // at the last layout
  std::vector<const Widget*> m_itemsInViewScratch;

  // Layers belong to the device that made them; another device starts afresh.
  const render::IRenderDevice* m_layerDevice = nullptr;
  std::vector<Layer> m_layers;
  // Layers of rows gone out of view, reused for rows coming in; all are
  // given back to the device with the list.
  std::vector<render::OwnedTexture> m_spareLayers;
  render::RenderQueue m_itemQueue;
  int m_layersRedrawn = 0;
};

}  // namespace sqg::ui
