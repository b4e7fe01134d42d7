/*
 * Keeps a list of toggles it does not own and switches the others off when one goes on.
 */
#include "engine/ui/ToggleGroup.hpp"

#include <algorithm>

#include "engine/ui/Toggle.hpp"

namespace sqg::ui {

ToggleGroup::~ToggleGroup() {
  // Cleared directly, since SetGroup would call Unregister and change the list during this loop.
  for (Toggle* toggle : m_toggles) toggle->m_group = nullptr;
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end())
    m_toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase(m_toggles, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  for (Toggle* other : m_toggles) {
    // Raises each member's event inside the loop, so listeners must not add or remove members.
    if (other != toggle && other->IsOn()) other->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  std::copy_if(m_toggles.begin(), m_toggles.end(), std::back_inserter(on),
               [](const Toggle* t) { return t->IsOn(); });
  return on;
}

}  // namespace sqg::ui
