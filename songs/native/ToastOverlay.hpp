#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/render/RectF.hpp"

namespace sqg {

class GameObject;
class World;
namespace render {
class DrawRegistry;
}
namespace ui {
class EventSystem;
class Text;
}  // namespace ui

// Short messages on screen: a dark band near the top, just below the top bar
// (back button, coins, pause), that shows for two seconds. There it hides no
// button of any screen (the bottom rows are full of them) and no note of the
// play scene; it catches no touch either, so a press goes to what is under it. Like a phone's
// toast, a message asked for before the previous one was put up replaces it (the newest text wins).
// Every message is also logged; without a screen (no draw registry) the log is all there is.
class ToastOverlay {
 public:
  static constexpr double kShowSeconds = 2.0;
  // The band on the 1080x1920 reference canvas: below the top bar's buttons
  // (which end at 161), above the first row any screen puts under its title.
  static constexpr render::RectF kBand{90.0f, 166.0f, 900.0f, 90.0f};

  ToastOverlay(World& world, render::DrawRegistry* drawables, ui::EventSystem* events);
  ~ToastOverlay();
  ToastOverlay(const ToastOverlay&) = delete;
  ToastOverlay& operator=(const ToastOverlay&) = delete;

  // Safe from any thread; the text goes up at the start of the next frame.
  void Show(const std::string& text);

  // The text on screen now (or, without a screen, the one that would be).
  const std::optional<std::string>& Current() const { return m_current; }

 private:
  void OnFrame(double unscaledDelta);
  void PutUp(const std::string& text);
  void TakeDown();
  bool BuildOverlay();

  World& m_world;
  render::DrawRegistry* m_drawables;
  ui::EventSystem* m_events;
  std::mutex m_mutex;
  std::optional<std::string> m_pending;
  std::optional<std::string> m_current;
  double m_remaining = 0.0;
  GameObject* m_object = nullptr;
  ui::Text* m_text = nullptr;
  Subscription m_frameToken;
  Subscription m_shutdownToken;
};

}  // namespace sqg
