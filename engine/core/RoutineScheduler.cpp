/*
 * Drives coroutines and delayed calls from one Step per frame, using the clocks and frame count of
 * Time. Start takes over a routine's frame and resumes it at once; after that, Step tests the wait
 * of the innermost nested routine, and Resume hands finished nested routines back to their
 * callers. Stopping sets an entry's id to 0, and Reclaim erases it once no walk over the list is
 * in progress. Delayed calls are cancelled by recording the newest id per owner, which IsLive
 * compares with the call's own.
 */
#include "engine/core/RoutineScheduler.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"

namespace sqg {

namespace detail {
double ScaledNow(RoutineScheduler& scheduler) {
  return scheduler.ScaledNow();
}
double RealNow(RoutineScheduler& scheduler) {
  return scheduler.RealNow();
}
std::int64_t FrameNow(RoutineScheduler& scheduler) {
  return scheduler.FrameNow();
}
}  // namespace detail

namespace {

// Keeps entries from being erased while indices into them are in use; an
// exception from a routine body must not leave the depth raised.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : m_time(time) {
  m_entries.reserve(32);
  m_calls.reserve(16);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : m_entries) DestroyChain(entry.root);
}

double RoutineScheduler::ScaledNow() const {
  return m_time.TimeSinceStart();
}
double RoutineScheduler::RealNow() const {
  return m_time.RealtimeSinceStartup();
}
std::int64_t RoutineScheduler::FrameNow() const {
  return m_time.FrameCount();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  root.promise().scheduler = this;
  const std::uint64_t id = ++m_lastId;
  // The entry is listed before the body runs, so the body can already be stopped by owner or name.
  m_entries.push_back(Entry{id, owner, std::move(name), root, false});
  {
    DepthGuard guard(m_depth);
    Resume(m_entries.size() - 1, root);
  }
  Reclaim();
  return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle.IsValid()) return;
  for (auto& entry : m_entries) {
    if (entry.id != handle.id) continue;
    entry.id = 0;
    m_hasStopped = true;
    // A coroutine must not be destroyed while it executes, so a running one is left for Resume to
    // free.
    if (!entry.running) {
      DestroyChain(entry.root);
      entry.root = {};
    }
  }
  Reclaim();
}

// Each Stop may reclaim entries; the guard keeps them in place until the
// walk is over, so none after a stopped one is skipped. (A routine's locals,
// destroyed with it, may start another: indices stay valid, iterators not.)
void RoutineScheduler::Stop(Component* owner, const std::string& name) {
  {
    DepthGuard guard(m_depth);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      const Entry& entry = m_entries[i];
      if (entry.id != 0 && entry.owner == owner && entry.name == name)
        Stop(RoutineHandle{entry.id});
    }
  }
  Reclaim();
}

void RoutineScheduler::StopAll(Component* owner) {
  {
    DepthGuard guard(m_depth);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].id != 0 && m_entries[i].owner == owner) Stop(RoutineHandle{m_entries[i].id});
    }
  }
  Reclaim();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  // Stopped entries waiting for Reclaim carry id 0, which an invalid handle would match.
  return handle.IsValid() && std::any_of(m_entries.begin(), m_entries.end(),
                                         [&](const Entry& e) { return e.id == handle.id; });
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.id != 0; }));
}

void RoutineScheduler::Invoke(Component* owner, std::string name, std::function<void()> call,
                              double delay, double repeatRate) {
  // Ids come from one rising counter shared with the routines, so a larger id means a later
  // set-up.
  m_calls.push_back(DelayedCall{++m_lastId, owner, std::move(name), std::move(call),
                                ScaledNow() + delay, repeatRate});
}

void RoutineScheduler::CancelInvoke(Component* owner, const std::string& name) {
  if (m_calls.empty()) return;
  auto& byName = m_cancelled[owner].byName;
  for (auto& [key, upTo] : byName) {
    if (key == name) {
      // With calls 5 and 7 pending and 7 the newest id, recording 7 cancels both, while a call set
      // up afterwards gets 8 and stays.
      upTo = m_lastId;
      return;
    }
  }
  byName.emplace_back(name, m_lastId);
}

void RoutineScheduler::CancelInvokes(Component* owner) {
  if (m_calls.empty()) return;
  m_cancelled[owner].all = m_lastId;
}

bool RoutineScheduler::IsLive(const DelayedCall& call) const {
  if (call.id == 0) return false;
  if (m_cancelled.empty()) return true;
  const auto it = m_cancelled.find(call.owner);
  if (it == m_cancelled.end()) return true;
  // When only names were cancelled, `all` is 0, and ids start at 1, so this test then rejects
  // nothing.
  if (call.id <= it->second.all) return false;
  for (const auto& [key, upTo] : it->second.byName) {
    if (call.id <= upTo && key == call.name) return false;
  }
  return true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string& name) const {
  return std::any_of(m_calls.begin(), m_calls.end(), [&](const DelayedCall& c) {
    return c.owner == owner && c.name == name && IsLive(c);
  });
}

bool RoutineScheduler::IsInvoking(const Component* owner) const {
  return std::any_of(m_calls.begin(), m_calls.end(),
                     [&](const DelayedCall& c) { return c.owner == owner && IsLive(c); });
}

void RoutineScheduler::Step() {
  {
    DepthGuard guard(m_depth);
    // Delayed calls first; calls added while calling wait for a later frame.
    const double now = ScaledNow();
    const std::size_t callCount = m_calls.size();
    for (std::size_t i = 0; i < callCount; ++i) {
      if (m_calls[i].due > now || !IsLive(m_calls[i])) continue;
      // Copied out, because the call may Invoke another one and reallocate m_calls while it runs.
      std::function<void()> call = m_calls[i].call;
      if (m_calls[i].repeatRate > 0.0) {
        // Counts on from the old due time, not from now, so the rhythm does not drift. At now =
        // 2.2, a call due at 1.0 with rate 0.5 runs once and becomes due at 1.5, so it catches up
        // by one call per step.
        m_calls[i].due += m_calls[i].repeatRate;
      } else {
        // Marked as done before it runs, so IsInvoking no longer counts it from inside the call.
        m_calls[i].id = 0;
      }
      if (call) call();
    }
    // Must come before m_cancelled is cleared: IsLive reads it, and the other order would revive
    // cancelled calls.
    std::erase_if(m_calls, [this](const DelayedCall& c) { return !IsLive(c); });
    // Every call that a cancellation concerned has gone with it.
    m_cancelled.clear();

    // Routines started during this step (by another routine) wait for the next frame.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (m_entries[i].id == 0) continue;
      Routine::Handle inner = Innermost(m_entries[i].root);
      if (!WaitIsOver(inner.promise().wait)) continue;
      Advance(i);
    }
  }
  Reclaim();
}

bool RoutineScheduler::WaitIsOver(const RoutineWait& wait) const {
  // A wait set in frame 10 ends in frame 11 at the earliest, so even WaitForSeconds(0) gives up
  // one frame.
  if (m_time.FrameCount() <= wait.setInFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::ScaledUntil:
      return ScaledNow() >= wait.until;
    case RoutineWait::Kind::RealUntil:
      return RealNow() >= wait.until;
    case RoutineWait::Kind::Condition:
      return !wait.condition || wait.condition();
    case RoutineWait::Kind::Child:
      return false;
  }
  return false;
}

void RoutineScheduler::Advance(std::size_t index) {
  Resume(index, Innermost(m_entries[index].root));
}

// Callers hold a DepthGuard, so that the index still names this entry after the body has started
// or stopped other routines.
void RoutineScheduler::Resume(std::size_t index, std::coroutine_handle<> handle) {
  m_entries[index].running = true;
  handle.resume();
  // Unwind: a finished nested routine hands control back to its caller,
  // which continues in the same frame.
  while (true) {
    // Fetched anew in each round, since the resumed body may have started a routine and moved the
    // vector's storage.
    Entry& entry = m_entries[index];
    if (entry.id == 0) break;  // stopped while running
    Routine::Handle root = entry.root;
    Routine::Handle parent;
    Routine::Handle inner = root;
    while (inner.promise().wait.kind == RoutineWait::Kind::Child && inner.promise().wait.child) {
      parent = inner;
      inner = Routine::Handle::from_address(inner.promise().wait.child.address());
    }
    // An exception in a nested routine ends the whole chain: its callers are not resumed and
    // cannot catch it, and it leaves through Start or Step.
    if (std::exception_ptr error = inner.promise().error) {
      entry.running = false;
      entry.id = 0;
      DestroyChain(entry.root);
      entry.root = {};
      m_hasStopped = true;
      std::rethrow_exception(error);
    }
    if (!inner.done()) break;
    if (!parent) {  // the whole routine finished
      entry.id = 0;
      m_hasStopped = true;
      break;
    }
    inner.destroy();
    // The nested frame is gone, so the link to it must be cleared before the chain is walked
    // again.
    parent.promise().wait = RoutineWait{};
    parent.resume();
  }
  Entry& entry = m_entries[index];
  entry.running = false;
  // Reached when the routine finished or was stopped while running. A finished frame stays
  // suspended at its final point, so it has to be destroyed here.
  if (entry.id == 0 && entry.root) {
    DestroyChain(entry.root);
    entry.root = {};
  }
}

Routine::Handle RoutineScheduler::Innermost(Routine::Handle root) {
  Routine::Handle h = root;
  while (h && h.promise().wait.kind == RoutineWait::Kind::Child && h.promise().wait.child) {
    h = Routine::Handle::from_address(h.promise().wait.child.address());
  }
  return h;
}

void RoutineScheduler::DestroyChain(Routine::Handle root) {
  if (!root) return;
  std::coroutine_handle<> child = root.promise().wait.kind == RoutineWait::Kind::Child
                                      ? root.promise().wait.child
                                      : std::coroutine_handle<>{};
  // Nested routines go first, as they may refer to locals in their caller's frame.
  if (child && child != root) DestroyChain(Routine::Handle::from_address(child.address()));
  root.destroy();
}

void RoutineScheduler::Reclaim() {
  // While the depth is raised, indices are in use, so stopped entries wait for a later Reclaim.
  if (m_depth > 0 || !m_hasStopped) return;
  std::erase_if(m_entries, [](const Entry& e) { return e.id == 0 && !e.running && !e.root; });
  m_hasStopped = false;
}

}  // namespace sqg
