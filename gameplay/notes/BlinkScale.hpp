#pragma once

namespace sqg {

// One pulse of a note's image while it waits at the button: grows to
// `peak` times its size over the rise time, then shrinks back over the fall
// time. Advances only when stepped, so an image that is no longer stepped
// keeps its pulse (and keeps sticking to the button).
class BlinkScale {
 public:
  BlinkScale() = default;
  BlinkScale(float riseSeconds, float fallSeconds, float peak = 1.35F)
      : m_rise(riseSeconds), m_fall(fallSeconds), m_peak(peak) {}

  void Start() {
    m_active = true;
    m_elapsed = 0.0F;
  }
  // Back to the image's own size.
  void Stop() {
    m_active = false;
    m_elapsed = 0.0F;
  }
  void Step(float dt) {
    if (!m_active) return;
    m_elapsed += dt;
    if (m_elapsed >= m_rise + m_fall) Stop();
  }
  bool IsActive() const { return m_active; }
  float Duration() const { return m_rise + m_fall; }
  // Factor applied to the image's own scale.
  float Factor() const {
    if (!m_active) return 1.0F;
    if (m_elapsed < m_rise)
      return 1.0F + (m_peak - 1.0F) * (m_rise > 0.0F ? m_elapsed / m_rise : 1.0F);
    const float down = m_fall > 0.0F ? (m_elapsed - m_rise) / m_fall : 1.0F;
    return m_peak - (m_peak - 1.0F) * (down > 1.0F ? 1.0F : down);
  }

 private:
  float m_rise = 0.0F;
  float m_fall = 0.0F;
  float m_peak = 1.35F;
  float m_elapsed = 0.0F;
  bool m_active = false;
};

}  // namespace sqg
