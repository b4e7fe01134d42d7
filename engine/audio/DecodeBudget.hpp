#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace sqg {

// What a running decode reports (input read, frames made) and the stop
// request it polls between chunks.
class DecodeProgress {
 public:
  void Advance(std::uint64_t amount) {
    if (amount > 0) m_steps.fetch_add(amount, std::memory_order_relaxed);
  }
  bool Cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
  std::uint64_t Steps() const { return m_steps.load(std::memory_order_relaxed); }
  void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> m_steps{0};
  std::atomic<bool> m_cancel{false};
};

// Keeps a decode from hanging its caller. Damaged files can make a codec
// library spin without reading or producing anything; a decode has no
// deadline of its own (a long song on a slow machine takes its time) but must
// keep advancing. The work runs on a thread of its own; the caller waits
// while it advances, and gives up on it with AudioDecodeError once it has not
// advanced for `stall`, or at once when `cancel` is set. A decode given up on
// is asked to stop and left to end on its own: the work must own what it
// reads (it may outlive the call).
class DecodeBudget {
 public:
  using Work = std::function<AudioClipPtr(DecodeProgress&)>;
  static constexpr std::chrono::milliseconds kDefaultStall{5000};

  static AudioClipPtr Run(Work work, const std::string& name,
                          const std::atomic<bool>* cancel = nullptr,
                          std::chrono::milliseconds stall = kDefaultStall);
};

}  // namespace sqg
