/*
 * Steps a virtual clock once per BeginFrame, and PollEvents then hands over the scripted events
 * due by that frame.
 */
#include "engine/backend/headless/HeadlessPlatform.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Input.hpp"

namespace sqg {

HeadlessPlatform::HeadlessPlatform(double framesPerSecond) {
  // Written as a negation so that NaN is refused too.
  if (!(framesPerSecond > 0.0)) throw std::invalid_argument("Frame rate must be positive");
  m_step = 1.0 / framesPerSecond;
}

double HeadlessPlatform::BeginFrame() {
  ++m_frame;
  m_virtualTime += m_step;
  return m_step;
}

void HeadlessPlatform::PollEvents(Input& input) {
  // Scheduled order is kept for events of the same frame.
  for (const auto& [frame, event] : m_scheduled) {
    // An event scheduled for a frame already past is delivered at the next poll, not lost.
    if (frame <= m_frame) input.Enqueue(event);
  }
  std::erase_if(m_scheduled, [this](const auto& entry) { return entry.first <= m_frame; });
}

void HeadlessPlatform::Present(World& world) {
  if (m_presenter) m_presenter(world);
}

}  // namespace sqg
