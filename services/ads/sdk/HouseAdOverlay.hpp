#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace sqg {
class GameObject;
class Transform;
class World;
namespace render {
class DrawRegistry;
}
namespace ui {
class Button;
class EventSystem;
class Text;
}  // namespace ui
}  // namespace sqg

namespace sqg::ads {

// What the local network draws: a full-screen card or a banner strip, on a
// canvas of its own above the screens. Made only when there is something to
// draw on; the network's logic never depends on it.
class HouseAdOverlay {
 public:
  enum class Kind { FullScreen, BannerTop, BannerBottom };

  // The overlay's object is a child of owner (the network's object) and
  // dies with it; alive is the network's token.
  HouseAdOverlay(World& world, Transform& owner, std::weak_ptr<bool> alive,
                 render::DrawRegistry* drawables, ui::EventSystem* events, Kind kind,
                 const std::string& headline, const std::string& song, const std::string& tagline,
                 float heightPixels = 0.0f);
  static constexpr const char* kTagline = "Now on three strings in sqguitar";
  ~HouseAdOverlay();
  HouseAdOverlay(const HouseAdOverlay&) = delete;
  HouseAdOverlay& operator=(const HouseAdOverlay&) = delete;

  void SetVisible(bool visible);
  void SetCountdown(const std::string& text);
  // Shows the close button; onClose runs when it is clicked.
  void ShowCloseButton(std::function<void()> onClose);

 private:
  World& m_world;
  std::weak_ptr<bool> m_alive;
  GameObject* m_object = nullptr;
  ui::Text* m_countdown = nullptr;
  ui::Button* m_close = nullptr;
  std::function<void()> m_onClose;
  std::vector<Subscription> m_subscriptions;
};

}  // namespace sqg::ads
