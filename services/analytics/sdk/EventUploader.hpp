#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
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
// http(s):// collectors get a POST of a JSON array; file:// collectors get
// each batch appended as lines (tests, offline set-ups).
class EventUploader {
 public:
  explicit EventUploader(AnalyticsSettings settings);
  // Stops the worker, cutting a transfer short; events still queued are
  // not sent (they are in the log files).
  ~EventUploader();
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  void Enqueue(std::string eventJson);
  // Asks the worker to send what it has now instead of at the next interval.
  void Flush();

  std::size_t SentCount() const { return m_sent.load(); }
  std::size_t DroppedCount() const { return m_dropped.load(); }
  std::size_t FailedAttempts() const { return m_failures.load(); }
  std::size_t QueuedCount() const;

  enum class Outcome { Sent, Retry, Refused };
  // One delivery attempt (the worker's step, open for tests).
  static Outcome Deliver(const std::string& url, const std::vector<std::string>& batch, double timeoutSeconds,
                         const std::atomic<bool>* abort = nullptr);

 private:
  void Run();

  AnalyticsSettings m_settings;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::string> m_queue;
  bool m_stop = false;
  bool m_flush = false;
  std::atomic<bool> m_stopping{false};
  std::atomic<std::size_t> m_sent{0};
  std::atomic<std::size_t> m_dropped{0};
  std::atomic<std::size_t> m_failures{0};
  std::thread m_worker;
};

}  // namespace sqg
