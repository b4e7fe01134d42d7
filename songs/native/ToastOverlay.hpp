#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"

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

// Short messages on screen: a dark band near the bottom that shows for two
// seconds. Like a phone's toast, a message asked for before the previous one
// was put up replaces it (the newest text wins). Every message is also
// logged; without a screen (no draw registry) the log is all there is.
class ToastOverlay {
 public:
  static constexpr double kShowSeconds = 2.0;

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
