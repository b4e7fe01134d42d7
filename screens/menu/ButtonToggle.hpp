#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/render/Color.hpp"
#include "engine/render/TextureInfo.hpp"
#include "engine/render/Vec2.hpp"

namespace sqg {

class ButtonToggleGroup;
class Scene;

namespace ui {
class Button;
class Image;
class Widget;
}  // namespace ui

// A switch: a click turns it on (or, when Unselectable, off again); its
// image shows the state, and its knob (if any) slides to the right when on. In a group that is full
// a click is refused unless the group replaces its oldest selection. The button may live on another
// object (its canvas) and go first or last: the switch never touches it once
// made, and the click it subscribed does nothing after the switch is gone.
class ButtonToggle : public Component {
 public:
  // How the image shows one state: a sprite when it has one, else a colour.
  struct Look {
    render::TextureInfo sprite;
    render::Color color = render::Color::White();
  };

  ButtonToggle(ui::Button* button, ui::Image* stateImage, ui::Image* knob = nullptr)
      : m_button(button), image(stateImage), m_knob(knob) {}

  // An on/off switch as every settings page shows one: a pill-shaped track under `parent` with
  // a round knob, on an object of its own. It turns both ways, and only its own state colours
  // it (the skin's colours never repaint it).
  static ButtonToggle& BuildSwitch(Scene& scene, ui::Widget& parent, const std::string& name,
                                   render::Vec2 anchor, render::Vec2 size = {220.0f, 120.0f});

  Look onImage{{}, {90, 200, 110, 255}};
  Look offImage{{}, {110, 104, 130, 255}};
  bool Unselectable = false;

  bool IsSelected() const { return selected; }
  void IsSelected(bool value);
  void SwitchOn(bool notifyParent);
  void SwitchOff(bool notifyParent);
  void SetParent(ButtonToggleGroup* group) { parent = group; }
  ButtonToggleGroup* Parent() const { return parent; }
  void SetOnToggle(std::function<void()> action) { onToggleAction = std::move(action); }
  void SetOnSwitch(std::function<void(bool)> onSwitch);
  Event<>& onClick() { return m_onClick; }

  // What a pointer click does (also called by the button).
  void OnPointerClick();

 protected:
  void Awake() override;

 private:
  void ShowLook(const Look& look);

  ui::Button* m_button;
  ui::Image* image;
  ui::Image* m_knob;
  bool selected = false;
  ButtonToggleGroup* parent = nullptr;
  std::function<void()> onToggleAction = [] {};
  std::function<void(bool)> onSwitchAction = [](bool) {};
  Signal<> m_onClick;
};

}  // namespace sqg
