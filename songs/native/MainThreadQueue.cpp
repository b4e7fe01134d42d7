/*
 * Collects calls under a mutex and runs them on the thread that drains, once per frame when built
 * with a world.
 */
#include "songs/native/MainThreadQueue.hpp"

#include "engine/core/World.hpp"

namespace sqg {

MainThreadQueue::MainThreadQueue(World& world) : m_world(&world) {
  m_frameToken = world.FrameBegun().Subscribe([this](double) { Drain(); });
}

MainThreadQueue::~MainThreadQueue() {
  m_frameToken.Reset();
}

void MainThreadQueue::Post(std::function<void()> call) {
  std::lock_guard lock(m_mutex);
  m_calls.push_back(std::move(call));
}

std::size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(m_mutex);
    // Taking the whole batch lets the calls run without the lock, so a call may itself Post
    // without deadlock.
    calls.swap(m_calls);
  }
  for (auto& call : calls) call();
  return calls.size();
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(m_mutex);
  return m_calls.size();
}

}  // namespace sqg
