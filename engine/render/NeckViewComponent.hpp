#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/di/DiContainer.hpp"
#include "engine/render/DrawRegistry.hpp"
#include "engine/render/NeckView.hpp"

namespace sqg::render {

// The play scene's neck on a scene object. Gameplay fills Frame() every
// frame from its note objects and buttons (in Update or LateUpdate); this
// component advances the sparks and draws the frame after all updates,
// under the HUD (draw order 0).
class NeckViewComponent : public Component, public IDrawable {
 public:
  void Construct(DrawRegistry* drawables);
  using Injections = di::Inject<&NeckViewComponent::Construct>;

  NeckFrame& Frame() { return m_frame; }
  void SetSkin(int skinIndex);
  void SetColors(const std::array<Color, 3>& strings, Color special);
  // The view, once it has been drawn the first time (the device is known only then).
  NeckView* View() { return m_view.get(); }

  void Draw(DrawContext& context) override;
  int DrawOrder() const override { return 0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  DrawRegistry* m_drawables = nullptr;
  std::unique_ptr<NeckView> m_view;
  NeckFrame m_frame;
  int m_skin = 0;
  bool m_customColors = false;
  std::array<Color, 3> m_stringColors{};
  Color m_specialColor;
  float m_pendingStep = 0.0f;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace sqg::render
