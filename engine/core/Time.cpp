/*
 * Advances the frame clock, capping before scaling: a 1.0 second hitch at scale 2 adds about 0.667
 * scaled seconds.
 */
#include "engine/core/Time.hpp"

#include <algorithm>

namespace sqg {

void Time::BeginFrame(double unscaledDelta) {
  unscaledDelta = std::max(0.0, unscaledDelta);
  m_unscaledDeltaTime = unscaledDelta;
  m_deltaTime = std::min(unscaledDelta, kMaximumDeltaTime) * m_timeScale;
  m_time += m_deltaTime;
  m_unscaledTime += unscaledDelta;
  m_realtime += unscaledDelta;
  ++m_frameCount;
}

}  // namespace sqg
