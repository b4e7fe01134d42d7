#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/InputEvents.hpp"

namespace sqg {

// The input queue of one engine instance. The platform enqueues events as it
// polls them; the frame driver delivers them once per frame, in arrival
// order, before any per-frame call, so that every component of a frame sees
// the same input.
class Input {
 public:
  Input() {
    m_queue.reserve(64);
    m_pointers.reserve(10);
  }

  void Enqueue(const InputEvent& event) { m_queue.push_back(event); }
  std::size_t QueuedCount() const { return m_queue.size(); }

  // Raised for every delivered event; UI and gameplay input subscribe here.
  Event<const PointerEvent&>& OnPointer() { return m_onPointer; }
  Event<const KeyEvent&>& OnKey() { return m_onKey; }

  // Polling view of this frame's keys (true only in the frame of the change).
  bool GetKeyDown(KeyCode code) const { return m_downThisFrame[Index(code)]; }
  bool GetKeyUp(KeyCode code) const { return m_upThisFrame[Index(code)]; }
  bool GetKey(KeyCode code) const { return m_held[Index(code)]; }

  // Pointers currently pressed, with their latest position.
  const std::vector<PointerEvent>& ActivePointers() const { return m_pointers; }

  // Frame driver only: clears the per-frame key state and raises the queued events.
  void DeliverQueued();

 private:
  static constexpr std::size_t kKeyCount = 64;
  static std::size_t Index(KeyCode code) { return static_cast<std::size_t>(code) % kKeyCount; }
  void Track(const PointerEvent& event);
  void Track(const KeyEvent& event);

  std::vector<InputEvent> m_queue;
  std::vector<InputEvent> m_delivering;
  std::vector<PointerEvent> m_pointers;
  std::array<bool, kKeyCount> m_held{};
  std::array<bool, kKeyCount> m_downThisFrame{};
  std::array<bool, kKeyCount> m_upThisFrame{};
  Signal<const PointerEvent&> m_onPointer;
  Signal<const KeyEvent&> m_onKey;
};

}  // namespace sqg
