/*
 * Shows one short message at a time: Show only stores the text, and the frame callback picks it
 * up, displays it and counts its time down. The canvas is built for the first message that can be
 * drawn and is then switched on and off. The mutex guards m_pending alone, so the other fields are
 * for the thread that steps the world.
 */
#include "songs/native/ToastOverlay.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.hpp"
#include "engine/ui/CanvasComponent.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/ui/ScreenLayout.hpp"

namespace sqg {

namespace {
constexpr int kToastSortingOrder = 950;  // above screens and popups
constexpr float kFontSize = 40.0f;
// Leaves 860 of the band's 900 units for the text.
constexpr float kTextWidth = ToastOverlay::kBand.w - 40.0f;
}  // namespace

ToastOverlay::ToastOverlay(World& world, render::DrawRegistry* drawables, ui::EventSystem* events)
    : m_world(world), m_drawables(drawables), m_events(events) {
  m_frameToken = world.FrameBegun().Subscribe([this](double delta) { OnFrame(delta); });
  // The overlay object dies with the world; forget it then.
  m_shutdownToken = world.ShuttingDown().Subscribe([this] {
    m_object = nullptr;
    m_text = nullptr;
  });
}

ToastOverlay::~ToastOverlay() {
  // Both callbacks capture this, so they must be gone before the members are.
  m_frameToken.Reset();
  m_shutdownToken.Reset();
}

void ToastOverlay::Show(const std::string& text) {
  std::lock_guard lock(m_mutex);
  m_pending = text;
}

void ToastOverlay::OnFrame(double unscaledDelta) {
  std::optional<std::string> pending;
  {
    // The text is swapped out under the lock and used after it, so a Show on another thread never
    // waits for the overlay to be built.
    std::lock_guard lock(m_mutex);
    pending.swap(m_pending);
  }
  if (pending) {
    PutUp(*pending);
    // This frame's delta is not taken off, so the new text gets its full time.
    return;
  }
  if (!m_current) return;
  m_remaining -= unscaledDelta;
  if (m_remaining <= 0.0) TakeDown();
}

void ToastOverlay::PutUp(const std::string& text) {
  m_world.GetLog().Info("Toast msg: " + text);
  m_current = text;
  m_remaining = kShowSeconds;
  // A failed build leaves m_text null, so the next message tries again; the countdown runs either
  // way.
  if (m_text == nullptr && !BuildOverlay()) return;
  // Two lines at most in the band's height, shrunk to fit when longer.
  auto wrapped = ScreenLayout::WrapToFit(text, kTextWidth, kFontSize, 2);
  // Two lines share the 90 units of height, which caps the size at 90 / 2.6, about 34.6.
  if (wrapped.text.find('\n') != std::string::npos)
    wrapped.fontSize = std::min(wrapped.fontSize, kBand.h / 2.6f);
  m_text->fontSize = wrapped.fontSize;
  m_text->SetText(wrapped.text);
  m_object->SetActive(true);
}

void ToastOverlay::TakeDown() {
  m_current.reset();
  if (m_object != nullptr) m_object->SetActive(false);
}

bool ToastOverlay::BuildOverlay() {
  if (m_drawables == nullptr) return false;
  // Woken once built, so that the canvas registers with its draw registry.
  World::ConstructionScope scope(m_world);
  GameObject* object = nullptr;
  try {
    object = &m_world.CreateGameObject("Toast");
  } catch (const std::logic_error&) {
    return false;  // no scene yet: the log line stands for the toast
  }
  m_world.DontDestroyOnLoad(*object);
  ui::Canvas& canvas = ui::CanvasComponent::AddOverlay(*object, "ToastCanvas", m_drawables,
                                                       m_events, kToastSortingOrder)
                           .GetCanvas();

  auto& band = canvas.Root().AddChild<ui::Image>("ToastBand");
  band.rect = ui::RectTransform::Covering(kBand);
  band.look = ui::Image::Look::Plain;
  band.color = render::Color{20, 20, 24, 220};
  auto& text = band.AddChild<ui::Text>("ToastText");
  text.rect = ui::RectTransform::Stretch();
  text.fontSize = kFontSize;
  canvas.Layout();
  m_object = object;
  m_text = &text;
  return true;
}

}  // namespace sqg
