#include "engine/audio/DecodeBudget.hpp"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/AudioDecoder.hpp"

namespace sqg {

namespace {

// Shared by the caller and the decoding thread, which may outlive the call.
struct DecodeState {
  DecodeProgress progress;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  AudioClipPtr clip;
  std::exception_ptr error;
};

// How long a decode asked to stop gets to notice before it is left behind.
constexpr std::chrono::milliseconds kStopGrace{200};
constexpr std::chrono::milliseconds kPoll{20};

}  // namespace

AudioClipPtr DecodeBudget::Run(Work work, const std::string& name, const std::atomic<bool>* cancel,
                               std::chrono::milliseconds stall) {
  if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
    throw AudioDecodeError("Decoding cancelled: " + name);
  auto state = std::make_shared<DecodeState>();
  std::thread worker([state, work = std::move(work)] {
    AudioClipPtr clip;
    std::exception_ptr error;
    try {
      clip = work(state->progress);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(state->mutex);
    state->clip = std::move(clip);
    state->error = error;
    state->done = true;
    state->finished.notify_all();
  });

  std::string failure;
  {
    std::unique_lock lock(state->mutex);
    std::uint64_t seen = state->progress.Steps();
    auto lastAdvance = std::chrono::steady_clock::now();
    while (!state->done) {
      state->finished.wait_for(lock, kPoll);
      if (state->done) break;
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
        failure = "Decoding cancelled: " + name;
        break;
      }
      const auto now = std::chrono::steady_clock::now();
      if (const std::uint64_t steps = state->progress.Steps(); steps != seen) {
        seen = steps;
        lastAdvance = now;
      } else if (now - lastAdvance > stall) {
        failure = "Decoding stopped advancing: " + name;
        break;
      }
    }
    if (!failure.empty()) {
      state->progress.Cancel();
      state->finished.wait_for(lock, kStopGrace, [&] { return state->done; });
    }
  }
  bool done = false;
  {
    std::lock_guard lock(state->mutex);
    done = state->done;
  }
  if (done) {
    worker.join();
  } else {
    // Stuck inside a library: nothing can stop it, and waiting would hang the
    // game. It owns everything it touches.
    worker.detach();
  }
  if (!failure.empty()) throw AudioDecodeError(failure);
  if (state->error) std::rethrow_exception(state->error);
  return state->clip;
}

}  // namespace sqg
