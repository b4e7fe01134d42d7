#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"

namespace sqg::ui {

// A canvas on a scene object: drawn every frame while the object is active
// and reached by pointers through the event system. Screens build their
// widgets under Canvas().Root() in Awake or Start. Canvases draw above the
// play scene's neck (draw order 1000 + sorting order).
class CanvasComponent : public Component, public render::IDrawable {
 public:
  explicit CanvasComponent(std::string name = "Canvas") : m_canvas(std::move(name)) {}

  void Construct(render::DrawRegistry* drawables, EventSystem* events);
  using Injections = di::Inject<&CanvasComponent::Construct>;

  // A canvas put on an object made at run time (an overlay: a form, a toast,
  // an ad). Nothing injects such an object, so the canvas is handed the
  // registries here; it draws at `sortingOrder`.
  static CanvasComponent& AddOverlay(GameObject& object, std::string name,
                                     render::DrawRegistry* drawables, EventSystem* events,
                                     int sortingOrder);

  ui::Canvas& GetCanvas() { return m_canvas; }
  void Draw(render::DrawContext& context) override;
  int DrawOrder() const override { return 1000 + m_canvas.sortingOrder; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ui::Canvas m_canvas;
  render::DrawRegistry* m_drawables = nullptr;
  EventSystem* m_events = nullptr;
  // True between OnEnable and OnDisable: a canvas handed its registries while
  // already live (an overlay built at run time) registers at once.
  bool m_live = false;

  void Register();
  void Unregister();
  float m_width = 0.0f;
  float m_height = 0.0f;
};

}  // namespace sqg::ui
