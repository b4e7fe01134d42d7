#pragma once

#include <cmath>

namespace sqg {

// Alpha blinking of a note after a lost song: a triangle wave of real time,
// alpha = 1 - |r - 1| with r = (real seconds since start x speed) mod 2, so
// at speed 8 it is 0 at every quarter second and 1 halfway between. It
// follows the real clock, not the play's, so it runs on while the game stands.
class BlinkAction {
 public:
  explicit BlinkAction(float speed = 8.0F) : m_speed(speed) {}

  void Start(double realtime) {
    m_active = true;
    m_realtime = realtime;
  }
  // Alpha back to 1.
  void Stop() { m_active = false; }
  void Step(double realtime) { m_realtime = realtime; }
  bool IsActive() const { return m_active; }
  float Alpha() const {
    if (!m_active) return 1.0F;
    const double r = std::fmod(m_realtime * static_cast<double>(m_speed), 2.0);
    return static_cast<float>(1.0 - std::abs(r - 1.0));
  }

 private:
  float m_speed;
  double m_realtime = 0.0;
  bool m_active = false;
};

}  // namespace sqg
