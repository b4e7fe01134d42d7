#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Event.hpp"

namespace sqg {

class World;

// Hands work from worker threads to the engine's main thread: Post from any
// thread, and the queued calls run at the start of the next frame (or at the
// next explicit Drain). Calls posted while draining wait for the next drain.
class MainThreadQueue {
 public:
  MainThreadQueue() = default;
  // Drains at the start of every frame of `world`.
  explicit MainThreadQueue(World& world);
  ~MainThreadQueue();
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  void Post(std::function<void()> call);
  // Runs every call queued so far, in posting order; returns how many ran.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::function<void()>> m_calls;
  World* m_world = nullptr;
  Subscription m_frameToken;
};

}  // namespace sqg
