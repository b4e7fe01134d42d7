#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Routine.hpp"

namespace sqg {

class Component;
class Time;

// Runs the routines and delayed calls of one engine instance. Every started
// routine has an owner component (or none for engine-level routines); the
// owner's object being deactivated or destroyed stops its routines.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. `name` lets it be stopped
  // by name later. A routine that finishes without waiting still gets a handle.
  RoutineHandle Start(Component* owner, Routine routine, std::string name = {});
  void Stop(RoutineHandle handle);
  void Stop(Component* owner, const std::string& name);
  void StopAll(Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  // Delayed calls by name (scaled time). repeatRate <= 0 calls once.
  void Invoke(Component* owner, std::string name, std::function<void()> call, double delay,
              double repeatRate = 0.0);
  void CancelInvoke(Component* owner, const std::string& name);
  void CancelInvokes(Component* owner);
  bool IsInvoking(const Component* owner, const std::string& name) const;
  bool IsInvoking(const Component* owner) const;

  // Frame driver only: runs the delayed calls that are due, then resumes
  // every routine whose wait is over. Work started here runs next frame.
  void Step();

  double ScaledNow() const;
  double RealNow() const;
  std::int64_t FrameNow() const;

 private:
  struct Entry {
    std::uint64_t id = 0;  // 0 once stopped
    Component* owner = nullptr;
    std::string name;
    Routine::Handle root;
    bool running = false;  // being resumed: stopping it is deferred until it suspends
  };
  struct DelayedCall {
    std::uint64_t id = 0;  // 0 once cancelled
    Component* owner = nullptr;
    std::string name;
    std::function<void()> call;
    double due = 0.0;
    double repeatRate = 0.0;
  };

  // Resumes the innermost routine of the entry's chain, then unwinds finished
  // nested routines into their callers.
  void Advance(std::size_t index);
  void Resume(std::size_t index, std::coroutine_handle<> handle);
  bool WaitIsOver(const RoutineWait& wait) const;
  static Routine::Handle Innermost(Routine::Handle root);
  static void DestroyChain(Routine::Handle root);
  void Reclaim();
  // Whether the call is still to be made: not made yet (if it runs once) and
  // not cancelled since it was set up.
  bool IsLive(const DelayedCall& call) const;

  const Time& m_time;
  std::vector<Entry> m_entries;
  std::vector<DelayedCall> m_calls;
  // An owner's cancellations since the last step: the newest id at the
  // time, for all its calls or by name, so the calls set up before are off.
  struct Cancellation {
    std::uint64_t all = 0;
    std::vector<std::pair<std::string, std::uint64_t>> byName;
  };
  // Looking a call's owner up here instead of searching the list for the
  // owner's calls keeps thousands of cancellations in one frame (a scene of
  // many objects going, a long chain's notes ending) linear.
  std::unordered_map<const Component*, Cancellation> m_cancelled;
  std::uint64_t m_lastId = 0;
  int m_depth = 0;  // Step or Start in progress: entries are not erased
  bool m_hasStopped = false;
};

}  // namespace sqg
