#include "engine/core/Input.hpp"

#include <algorithm>

namespace sqg {

void Input::DeliverQueued() {
  m_downThisFrame.fill(false);
  m_upThisFrame.fill(false);
  // Swap into a second buffer so that handlers may enqueue (synthetic events
  // land in the next frame) without invalidating the loop; both buffers keep
  // their capacity, so a warm frame does not allocate.
  m_delivering.clear();
  m_delivering.swap(m_queue);
  for (const auto& event : m_delivering) {
    std::visit(
        [this](const auto& e) {
          Track(e);
          if constexpr (std::is_same_v<std::decay_t<decltype(e)>, PointerEvent>) {
            m_onPointer.Raise(e);
          } else {
            m_onKey.Raise(e);
          }
        },
        event);
  }
}

void Input::Track(const PointerEvent& event) {
  auto it = std::find_if(m_pointers.begin(), m_pointers.end(),
                         [&](const PointerEvent& p) { return p.pointerId == event.pointerId; });
  if (event.phase == PointerPhase::Up || event.phase == PointerPhase::Cancel) {
    if (it != m_pointers.end()) m_pointers.erase(it);
  } else if (it == m_pointers.end()) {
    m_pointers.push_back(event);
  } else {
    *it = event;
  }
}

void Input::Track(const KeyEvent& event) {
  const auto i = Index(event.code);
  if (event.down) {
    if (!m_held[i]) m_downThisFrame[i] = true;
    m_held[i] = true;
  } else {
    if (m_held[i]) m_upThisFrame[i] = true;
    m_held[i] = false;
  }
}

}  // namespace sqg
