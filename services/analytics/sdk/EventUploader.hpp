#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/analytics/sdk/AnalyticsSettings.hpp"

namespace sqg {

// Uploads events to a collector in batches on a worker thread. Enqueue only
// takes a short lock, so the game's frame never waits on the network. A
// batch that fails is kept and retried after a growing pause (1 s, 2 s,
// 4 s … up to maxBackoffSeconds); a batch the collector refuses outright
// (a 4xx answer other than 408 and 429) is dropped. Beyond maxQueuedEvents
// the oldest events are dropped.
//
// With a mark file, the session and number of the last event of every batch
// the collector answered are written there, so that the next start knows
// where the unsent events of the event files begin (UploadMark).
//
// http(s):// collectors get a POST of a JSON array; file:// collectors get
// each batch appended as lines (tests, offline set-ups).
class EventUploader {
 public:
  explicit EventUploader(AnalyticsSettings settings, std::filesystem::path markFile = {});
  // Sends what is still queued for at most quitFlushSeconds, then stops
  // the worker, cutting a transfer short; what is left stays in the event
  // files for the next start.
  ~EventUploader();
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  // `session` and `seq` name the event in the event files (for the mark).
  void Enqueue(std::string eventJson, std::string session = {}, std::int64_t seq = 0);
  // Asks the worker to send what it has now instead of at the next interval.
  void Flush();

  std::size_t SentCount() const { return m_sent.load(); }
  std::size_t DroppedCount() const { return m_dropped.load(); }
  std::size_t FailedAttempts() const { return m_failures.load(); }
  std::size_t QueuedCount() const;

  enum class Outcome { Sent, Retry, Refused };
  // One delivery attempt (the worker's step, open for tests).
  static Outcome Deliver(const std::string& url, const std::vector<std::string>& batch,
                         double timeoutSeconds, const std::atomic<bool>* abort = nullptr);

 private:
  using Clock = std::chrono::steady_clock;
  struct Queued {
    std::uint64_t id;  // order of arrival, never reused
    std::string json;
    std::string session;
    std::int64_t seq;
  };

  void Run();
  // One batch from the front; false when the worker should stop.
  bool SendBatch(std::unique_lock<std::mutex>& lock, double& backoff);
  double TransferTimeout() const;

  AnalyticsSettings m_settings;
  std::filesystem::path m_markFile;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_finished;
  std::deque<Queued> m_queue;
  std::uint64_t m_nextId = 1;
  bool m_flush = false;
  bool m_draining = false;
  bool m_done = false;
  Clock::time_point m_deadline{};
  std::atomic<bool> m_stopping{false};
  std::atomic<std::size_t> m_sent{0};
  std::atomic<std::size_t> m_dropped{0};
  std::atomic<std::size_t> m_failures{0};
  std::thread m_worker;
};

}  // namespace sqg
