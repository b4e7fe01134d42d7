/*
 * Scrolls a content widget vertically inside a clipped viewport. The offset is in canvas units, 0
 * at the top, and is applied as the content's negative anchored y; drags, the wheel and the
 * normalized position change it through ScrollBy, while Layout only clamps it again. With item
 * caching on, each visible item is queued as if unscrolled, rendered to a texture of its own when
 * its fingerprint changes, and copied to its scrolled place.
 */
#include "engine/ui/ScrollView.hpp"

#include <algorithm>
#include <cmath>

namespace sqg::ui {

ScrollView::ScrollView(std::string widgetName) : Image(std::move(widgetName)) {
  raycastTarget = true;
  color = render::Color::Clear();
  look = Look::Plain;
  m_content = &AddChild<Widget>("Content");
  // Spans the viewport's width and hangs from its top edge. The height starts at 0 and must be set
  // in sizeDelta.y, which Range reads; until then nothing scrolls.
  m_content->rect = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, 0.0f}};
}

float ScrollView::Range() const {
  // Content 1500 high in a viewport of 600 can scroll by 900; content that fits gives 0.
  return std::max(0.0f, m_content->rect.sizeDelta.y - m_worldRect.h);
}

float ScrollView::VerticalNormalizedPosition() const {
  const float range = Range();
  // 1 is the top and 0 the bottom: an offset of 225 in a range of 900 gives 0.75. Content that
  // fits reports 1, which also avoids dividing by zero.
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
  // Done at once, so that the items already stand at the new offset when the listeners run.
  LayoutContent();
  m_onValueChanged.Raise(VerticalNormalizedPosition());
}

void ScrollView::Layout(render::RectF parentRect) {
  m_worldRect = rect.Resolve(parentRect);
  // The content or viewport may have shrunk since the last layout, leaving the offset past the
  // end. This correction raises no signal.
  m_offset = std::clamp(m_offset, 0.0f, Range());
  m_content->rect.anchoredPosition.y = -m_offset;
  for (const auto& child : Children()) {
    if (child.get() == m_content) {
      LayoutContent();
    } else {
      child->Layout(m_worldRect);
    }
  }
}

void ScrollView::LayoutContent() {
  Widget& content = *m_content;
  content.Place(m_worldRect);
  const render::RectF contentRect = content.WorldRect();
  m_itemsInViewScratch.clear();
  for (const auto& child : content.Children()) {
    Widget& item = *child;
    item.Place(contentRect);
    const render::RectF r = item.WorldRect();
    const bool inView = r.y < m_worldRect.y + m_worldRect.h && r.y + r.h > m_worldRect.y;
    if (inView) m_itemsInViewScratch.push_back(&item);
    // An item that has just left the view is laid out one last time, so that its children move out
    // with it instead of keeping their old places inside the viewport.
    if (inView || m_itemsInView.contains(&item)) item.Layout(contentRect);
  }
  m_itemsInView.clear();
  m_itemsInView.insert(m_itemsInViewScratch.begin(), m_itemsInViewScratch.end());
}

void ScrollView::OnDrag(const PointerEventData& e) {
  // A drag downwards has a positive delta and lowers the offset, so the content follows the
  // finger.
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

void ScrollView::DrawChildren(UiDrawContext& ctx) {
  if (!cacheItems) {
    Widget::DrawChildren(ctx);
    return;
  }
  for (const auto& child : Children()) {
    if (child.get() == m_content) {
      DrawContent(ctx);
    } else {
      child->DrawTree(ctx);
    }
  }
}

void ScrollView::DrawContent(UiDrawContext& ctx) {
  Widget& content = *m_content;
  m_layersRedrawn = 0;
  const bool animated = content.alpha != 1.0f || content.scale != 1.0f ||
                        content.offset.x != 0.0f || content.offset.y != 0.0f;
  // Layers are used only for content drawn at full alpha, unscaled and not offset; otherwise the
  // whole tree is drawn directly.
  if (!content.IsActiveSelf() || animated || content.alpha <= 0.0f) {
    content.DrawTree(ctx);
    return;
  }
  // Textures belong to the device that made them, so a change of device drops both the layers and
  // the spares.
  if (m_layerDevice != &ctx.device) {
    m_layers.clear();
    m_spareLayers.clear();
    m_layerDevice = &ctx.device;
  }
  // Where the content would stand unscrolled: items are queued there, so
  // their drawing is the same in every frame, whatever the scroll position.
  RectTransform unscrolled = content.rect;
  unscrolled.anchoredPosition.y = 0.0f;
  const render::RectF unscrolledContent = unscrolled.Resolve(m_worldRect);
  for (const auto& child : content.Children()) {
    Widget& item = *child;
    if (!item.IsActiveSelf()) continue;
    const render::RectF r = item.WorldRect();
    // A skipped item never reaches LayerOf, so its layer stays unmarked and is released at the end
    // of this pass.
    if (r.y >= m_worldRect.y + m_worldRect.h || r.y + r.h <= m_worldRect.y) continue;
    DrawItem(ctx, item, unscrolledContent);
  }
  ReleaseUnusedLayers();
}

void ScrollView::DrawItem(UiDrawContext& ctx, Widget& item, render::RectF unscrolledContent) {
  // Taken first, because the layout below moves the item away from its scrolled place.
  const render::RectF placed = ctx.ToPixels(item.WorldRect());
  // Queue the item as if unscrolled, with its top-left corner at
  // (margin, margin) of its layer; then lay it out where it stands again.
  item.Layout(unscrolledContent);
  const render::RectF home = ctx.ToPixels(item.WorldRect());
  UiDrawContext local{m_itemQueue, ctx.device,       ctx.textures, ctx.scale,
                      {},          ctx.sortingOrder, ctx.alpha};
  const auto margin = static_cast<float>(kLayerMargin);
  local.offset = {ctx.offset.x - home.x + margin, ctx.offset.y - home.y + margin};
  m_itemQueue.Begin();
  item.DrawTree(local);
  // Restored before any of the returns below, since the direct draw and later hit tests need the
  // scrolled rectangles.
  item.Layout(m_content->WorldRect());
  if (m_itemQueue.Empty()) return;

  // Part pixels round up: a width of 300.4 takes 301 plus the margin on both sides.
  const int width = static_cast<int>(std::ceil(home.w)) + 2 * kLayerMargin;
  const int height = static_cast<int>(std::ceil(home.h)) + 2 * kLayerMargin;
  const render::RectF bounds = m_itemQueue.Bounds();
  if (bounds.x < 0.0f || bounds.y < 0.0f || bounds.x + bounds.w > static_cast<float>(width) ||
      bounds.y + bounds.h > static_cast<float>(height)) {
    item.DrawTree(ctx);  // reaches past its layer
    return;
  }
  Layer& layer = LayerOf(item, width, height, ctx.device);
  const std::uint64_t fingerprint = m_itemQueue.Fingerprint();
  // Scrolling alone leaves the queued drawing unchanged, so the texture is redrawn only when the
  // item looks different or its layer is new.
  if (layer.fingerprint != fingerprint) {
    ctx.device.SetRenderTarget(layer.texture.Id());
    ctx.device.Clear(render::Color{0, 0, 0, 0});
    m_itemQueue.Flush(ctx.device);
    ctx.device.SetRenderTarget(0);
    layer.fingerprint = fingerprint;
    ++m_layersRedrawn;
  }
  // Whole pixels, so that the layer is copied texel for texel.
  const float x = std::round(placed.x) - margin;
  const float y = std::round(placed.y) - margin;
  // Drawn in plain white because the canvas alpha already went into the layer through the local
  // context; applying it here would fade the item twice.
  ctx.queue.AddRect(ctx.sortingOrder, layer.texture.Id(),
                    {x, y, static_cast<float>(width), static_cast<float>(height)},
                    render::Color::White());
}

// Marks the item's layer as used and returns it. One of the right size keeps its picture; a new or
// resized one comes back with fingerprint 0, which makes the caller redraw it.
ScrollView::Layer& ScrollView::LayerOf(const Widget& item, int width, int height,
                                       render::IRenderDevice& device) {
  for (Layer& layer : m_layers) {
    if (layer.item != &item) continue;
    layer.used = true;
    if (layer.texture.Width() == width && layer.texture.Height() == height) return layer;
    // The old texture may suit another item, so it becomes a spare; the entry stays and gets a
    // fitting texture below.
    m_spareLayers.push_back(std::move(layer.texture));
    layer.fingerprint = 0;
    break;
  }
  Layer* layer = nullptr;
  for (Layer& existing : m_layers) {
    if (existing.item == &item) layer = &existing;
  }
  if (layer == nullptr) layer = &m_layers.emplace_back(Layer{&item, {}, 0, true});
  // Only an exact size will do, since the layer is copied texel for texel.
  const auto spare = std::find_if(
      m_spareLayers.begin(), m_spareLayers.end(),
      [&](const render::OwnedTexture& t) { return t.Width() == width && t.Height() == height; });
  if (spare != m_spareLayers.end()) {
    layer->texture = std::move(*spare);
    m_spareLayers.erase(spare);
  } else {
    layer->texture = render::OwnedTexture(device, device.CreateRenderTarget(width, height, false));
  }
  layer->fingerprint = 0;
  return *layer;
}

// Layers of items that were not drawn go back to the spares: the item left
// the viewport, was hidden or was destroyed (its address may come back with
// another item, which the fingerprint tells apart anyway).
void ScrollView::ReleaseUnusedLayers() {
  std::erase_if(m_layers, [this](Layer& layer) {
    if (layer.used) {
      // Cleared here so that the next pass has to mark the layer again to keep it.
      layer.used = false;
      return false;
    }
    m_spareLayers.push_back(std::move(layer.texture));
    return true;
  });
}

}  // namespace sqg::ui
