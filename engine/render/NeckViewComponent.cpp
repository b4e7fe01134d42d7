#include "engine/render/NeckViewComponent.hpp"

#include "engine/core/World.hpp"

namespace sqg::render {

void NeckViewComponent::Construct(DrawRegistry* drawables) {
  m_drawables = drawables;
}

void NeckViewComponent::OnEnable() {
  if (m_drawables) m_drawables->Add(this);
}

void NeckViewComponent::OnDisable() {
  if (m_drawables) m_drawables->Remove(this);
}

void NeckViewComponent::SetSkin(int skinIndex) {
  m_skin = skinIndex;
  if (m_view) m_view->SetSkin(skinIndex);
  if (m_view && m_customColors) m_view->SetColors(m_stringColors, m_specialColor);
}

void NeckViewComponent::SetColors(const std::array<Color, 3>& strings, Color special) {
  m_customColors = true;
  m_stringColors = strings;
  m_specialColor = special;
  if (m_view) m_view->SetColors(strings, special);
}

void NeckViewComponent::Update() {
  // The sparks move with scaled time, so they stop while the game is paused.
  m_pendingStep += static_cast<float>(GetWorld().GetTime().DeltaTime());
  m_frame.time = static_cast<float>(GetWorld().GetTime().TimeSinceLevelLoad());
}

void NeckViewComponent::Draw(DrawContext& context) {
  if (!m_view) {
    m_view = std::make_unique<NeckView>(context.device, context.textures);
    SetSkin(m_skin);
  }
  if (context.device.Width() != m_width || context.device.Height() != m_height) {
    m_width = context.device.Width();
    m_height = context.device.Height();
    m_view->SetScreenSize(m_width, m_height);
  }
  // Sparks are view state, not game state: advancing them here changes nothing the game reads.
  m_view->Update(m_pendingStep, m_frame);
  m_pendingStep = 0.0f;
  m_view->Draw(context.queue, m_frame);
}

}  // namespace sqg::render
