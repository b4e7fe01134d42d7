#pragma once

#include <vector>

namespace sqg::ui {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup {
 public:
  bool allowSwitchOff = false;

  ToggleGroup() = default;
  // Members outliving their group are left without one.
  ~ToggleGroup();
  ToggleGroup(const ToggleGroup&) = delete;
  ToggleGroup& operator=(const ToggleGroup&) = delete;

  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // A member turned on: every other member goes off.
  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& Toggles() const { return m_toggles; }

 private:
  std::vector<Toggle*> m_toggles;
};

}  // namespace sqg::ui
