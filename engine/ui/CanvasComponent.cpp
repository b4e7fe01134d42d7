/*
 * Puts a canvas on the draw registry and the event system while its component is enabled.
 * Construct and OnEnable may come in either order: whichever runs second makes the registration,
 * and a null registry is skipped. Each draw passes on the picture's size when it changed, sets the
 * time, lays the widgets out and then queues them.
 */
#include "engine/ui/CanvasComponent.hpp"

namespace sqg::ui {

void CanvasComponent::Construct(render::DrawRegistry* drawables, EventSystem* events) {
  // The old registries must be left first: once the pointers are overwritten there is no way back
  // to them.
  if (m_live) Unregister();
  m_drawables = drawables;
  m_events = events;
  if (m_live) Register();
}

CanvasComponent& CanvasComponent::AddOverlay(GameObject& object, std::string name,
                                             render::DrawRegistry* drawables, EventSystem* events,
                                             int sortingOrder) {
  auto& component = object.AddComponent<CanvasComponent>(std::move(name));
  component.Construct(drawables, events);
  component.GetCanvas().sortingOrder = sortingOrder;
  return component;
}

void CanvasComponent::OnEnable() {
  m_live = true;
  Register();
}

void CanvasComponent::OnDisable() {
  Unregister();
  m_live = false;
}

void CanvasComponent::Register() {
  if (m_drawables) m_drawables->Add(this);
  if (m_events) m_events->AddCanvas(&m_canvas);
}

void CanvasComponent::Unregister() {
  if (m_drawables) m_drawables->Remove(this);
  if (m_events) m_events->RemoveCanvas(&m_canvas);
}

void CanvasComponent::Draw(render::DrawContext& context) {
  const auto width = static_cast<float>(context.device.Width());
  const auto height = static_cast<float>(context.device.Height());
  if (width != m_width || height != m_height) {
    // The canvas follows the picture's size; widgets keep their reference layout.
    m_canvas.SetScreenSize(width, height);
    m_width = width;
    m_height = height;
  }
  // Unscaled time, so widget animation does not follow the game's time scale.
  m_canvas.time = GetWorld().GetTime().UnscaledTime();
  m_canvas.Layout();
  m_canvas.Draw(context.queue, context.device, context.textures);
}

}  // namespace sqg::ui
