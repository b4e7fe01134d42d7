#pragma once

namespace sqg {

// Shrinks a played note's image to nothing. With no duration it reaches zero
// at the next step.
class FadeOutScale {
 public:
  void Start() {
    m_active = true;
    m_done = false;
  }
  // Stops and gives the image its own size back.
  void Stop() {
    m_active = false;
    m_done = false;
  }
  void Step(float /*dt*/) {
    if (!m_active) return;
    m_active = false;
    m_done = true;
  }
  void ForceZero() { m_done = true; }
  bool IsActive() const { return m_active; }
  float Factor() const { return m_done ? 0.0F : 1.0F; }

 private:
  bool m_active = false;
  bool m_done = false;
};

}  // namespace sqg
