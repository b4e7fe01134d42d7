#pragma once

#include <cmath>

namespace sqg {

// Alpha blinking of a note after a lost song.
class BlinkAction {
 public:
  explicit BlinkAction(float speed = 8.0F) : m_speed(speed) {}

  void Start() {
    m_active = true;
    m_elapsed = 0.0F;
  }
  // Alpha back to 1.
  void Stop() {
    m_active = false;
    m_elapsed = 0.0F;
  }
  void Step(float dt) {
    if (m_active) m_elapsed += dt;
  }
  bool IsActive() const { return m_active; }
  float Alpha() const { return m_active ? 0.5F + 0.5F * std::cos(m_elapsed * m_speed) : 1.0F; }

 private:
  float m_speed;
  float m_elapsed = 0.0F;
  bool m_active = false;
};

}  // namespace sqg
