#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sqg {

class RoutineScheduler;

// What a suspended routine waits for before it is resumed.
struct RoutineWait {
  enum class Kind : std::uint8_t { NextFrame, ScaledUntil, RealUntil, Condition, Child };
  Kind kind = Kind::NextFrame;
  double until = 0.0;               // ScaledUntil / RealUntil: the clock value to reach
  std::function<bool()> condition;  // Condition: resume once it returns true
  std::coroutine_handle<> child;    // Child: a nested routine that must finish first
  std::int64_t setInFrame = 0;      // waits are over at the earliest in the next frame
};

// A waiting routine (a C++20 coroutine), started on a component with
// Component::StartCoroutine. Inside, `co_await` one of the waits below:
//
//   Routine Co_Blink(GameObject& go) {
//     while (true) {
//       go.SetActive(!go.ActiveSelf());
//       co_await WaitForSeconds(0.5);
//     }
//   }
//
// The body runs at once up to its first co_await; later steps run in the
// routines step of a frame. A Routine is a move-only owner of the coroutine
// until it is handed to a scheduler.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool IsValid() const { return static_cast<bool>(m_handle); }
  // Gives up ownership (to the scheduler).
  Handle Release() { return std::exchange(m_handle, {}); }

  // `co_await otherRoutine;` runs the other routine as a nested step and
  // resumes this one once it has finished (the nested body starts at once).
  bool await_ready() const noexcept { return !m_handle; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> outer) {
    auto& promise = outer.promise();
    m_handle.promise().scheduler = promise.scheduler;
    promise.wait = RoutineWait{RoutineWait::Kind::Child, 0.0, {}, m_handle, 0};
    m_child = true;
    return m_handle;
  }
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  void Reset() {
    // A nested routine's frame is owned by the scheduler once awaited.
    if (m_handle && !m_child) m_handle.destroy();
    m_handle = {};
  }

  Handle m_handle;
  bool m_child = false;
};

// Identifies a started routine, for StopCoroutine. 0 is "none" (for example
// when the routine could not be started).
struct RoutineHandle {
  std::uint64_t id = 0;
  bool IsValid() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
double ScaledNow(RoutineScheduler& scheduler);
double RealNow(RoutineScheduler& scheduler);
std::int64_t FrameNow(RoutineScheduler& scheduler);

struct SetWait {
  RoutineWait::Kind kind;
  double seconds = 0.0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& p = h.promise();
    double until = 0.0;
    if (kind == RoutineWait::Kind::ScaledUntil) until = ScaledNow(*p.scheduler) + seconds;
    if (kind == RoutineWait::Kind::RealUntil) until = RealNow(*p.scheduler) + seconds;
    p.wait = RoutineWait{kind, until, std::move(condition), {}, FrameNow(*p.scheduler)};
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame.
inline detail::SetWait NextFrame() {
  return {RoutineWait::Kind::NextFrame, 0.0, {}};
}
// Resumes in the first frame where this many seconds of scaled time have passed
// (never while the time scale is 0).
inline detail::SetWait WaitForSeconds(double seconds) {
  return {RoutineWait::Kind::ScaledUntil, seconds, {}};
}
// Resumes in the first frame where this many seconds of real time have passed.
inline detail::SetWait WaitForSecondsRealtime(double seconds) {
  return {RoutineWait::Kind::RealUntil, seconds, {}};
}
// Checked once per frame from the next frame on; resumes when it returns true.
inline detail::SetWait WaitUntil(std::function<bool()> condition) {
  return {RoutineWait::Kind::Condition, 0.0, std::move(condition)};
}
inline detail::SetWait WaitWhile(std::function<bool()> condition) {
  return {RoutineWait::Kind::Condition, 0.0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace sqg
