/*
 * Keeps a switch's own on/off state, its look and its group in step. A click asks the group for
 * permission, then SwitchOn or SwitchOff reports back to it. The group switches off a displaced
 * member with notifyParent false, which keeps the two from calling each other in a circle.
 */
#include "screens/menu/ButtonToggle.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "framework/ui/ScreenLayout.hpp"
#include "framework/ui/Theme.hpp"
#include "screens/menu/ButtonToggleGroup.hpp"

namespace sqg {

ButtonToggle& ButtonToggle::BuildSwitch(Scene& scene, ui::Widget& parent, const std::string& name,
                                        render::Vec2 anchor, render::Vec2 size) {
  ui::Button& track = ScreenLayout::Button(parent, name, "", anchor, size);
  // Applies the same minimum height as the layout's buttons, so the rounding and knob fit the real
  // track: a size.y of 100 gives height 120, radius 60 and a knob of 96.
  const float height = std::max(size.y, ScreenLayout::kMinButtonHeight);
  track.cornerRadius = height / 2.0f;
  track.raised = false;
  track.themeRole = static_cast<std::uint8_t>(ThemeRole::None);
  auto& knob = track.AddChild<ui::Image>("Knob");
  const float side = height - 24.0f;
  knob.rect = ui::RectTransform::At({1.0f, 0.5f}, {side, side}, {-12.0f, 0.0f});
  knob.cornerRadius = side / 2.0f;
  knob.raised = true;
  auto& toggle = scene.CreateGameObject(name).AddComponent<ButtonToggle>(&track, &track, &knob);
  toggle.Unselectable = true;
  toggle.ShowLook(toggle.offImage);
  return toggle;
}

void ButtonToggle::Awake() {
  if (m_button == nullptr) return;
  Keep(m_button->OnClick().Subscribe([this] { OnPointerClick(); }));
}

// Leaves the group's ranks alone and raises no click, though switching on still runs
// onToggleAction.
void ButtonToggle::IsSelected(bool value) {
  if (value) {
    SwitchOn(false);
  } else {
    SwitchOff(false);
  }
}

void ButtonToggle::ShowLook(const Look& look) {
  if (image == nullptr || !image->IsActiveSelf()) return;
  if (look.sprite.id != 0) {
    image->SetSprite(look.sprite);
  } else {
    image->look = ui::Image::Look::Panel;
  }
  image->color = look.color;
  if (m_knob != nullptr) {
    // Compares addresses, not contents, so callers must pass the member itself; a copy of onImage
    // would put the knob on the off side.
    const float side = &look == &onImage ? 1.0f : 0.0f;
    // Anchor and pivot move together, so the 12 units are the gap to the track's edge. On a 220
    // wide track a 96 knob spans 12 to 108 when off and 112 to 208 when on.
    m_knob->rect.anchorMin.x = m_knob->rect.anchorMax.x = m_knob->rect.pivot.x = side;
    m_knob->rect.anchoredPosition.x = side > 0.0f ? -12.0f : 12.0f;
  }
}

void ButtonToggle::SwitchOn(bool notifyParent) {
  ShowLook(onImage);
  if (notifyParent && parent != nullptr) parent->OnToggleOn(*this);
  // Runs before selected is set, so an action that reads IsSelected() still gets the old value.
  onToggleAction();
  selected = true;
}

void ButtonToggle::SwitchOff(bool notifyParent) {
  ShowLook(offImage);
  if (notifyParent && parent != nullptr) parent->OnToggleOff(*this);
  selected = false;
}

void ButtonToggle::SetOnSwitch(std::function<void(bool)> onSwitch) {
  onSwitchAction = [this, onSwitch = std::move(onSwitch)](bool state) {
    if (onSwitch) onSwitch(state);
    m_onClick.Raise();
  };
}

void ButtonToggle::OnPointerClick() {
  // Turning off needs no room in the group, so CanToggle is asked only for other clicks.
  const bool turnsOff = Unselectable && selected;
  if (!turnsOff && parent != nullptr && !parent->CanToggle()) return;
  if (turnsOff) {
    SwitchOff(true);
  } else if (!selected) {
    SwitchOn(true);
    m_onClick.Raise();
  }
  onSwitchAction(selected);
}

}  // namespace sqg
