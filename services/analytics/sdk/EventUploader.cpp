/*
 * Events pass through one queue guarded by one mutex: Enqueue adds at the back, and the worker in
 * Run waits for a full batch, a flush or the interval before SendBatch delivers from the front.
 * SendBatch copies the batch, releases the lock for the transfer, writes the upload mark once the
 * collector has answered, and then removes the events by id. A retry leaves the queue alone and
 * lengthens the pause. The destructor first drains until a deadline and then aborts what is still
 * running.
 */
#include "services/analytics/sdk/EventUploader.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <curl/curl.h>

#include "engine/net/FileUrl.hpp"
#include "services/analytics/sdk/UploadMark.hpp"

namespace sqg {

namespace {
// The events are JSON text already, so joining them is enough: {"a":1} and {"b":2} become
// [{"a":1},{"b":2}].
std::string BatchBody(const std::vector<std::string>& batch) {
  std::string body = "[";
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (i > 0) body += ',';
    body += batch[i];
  }
  body += ']';
  return body;
}

// curl fails a transfer whose write callback reports fewer bytes than it was given, so the full
// size is returned although nothing is kept.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

// Stops a transfer as soon as the uploader is shutting down.
int AbortCheck(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero result makes curl end the transfer with an error, which PostBatch turns into Retry,
  // so the batch is not counted as answered.
  return abort != nullptr && static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

EventUploader::Outcome PostBatch(const std::string& url, const std::string& body,
                                 double timeoutSeconds, const std::atomic<bool>* abort) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return EventUploader::Outcome::Retry;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // curl keeps only this pointer and does not copy the body, which therefore has to live until the
  // transfer is over.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Whole milliseconds, at least one: curl reads 0 as no limit at all.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                   std::max(1L, static_cast<long>(timeoutSeconds * 1000.0)));
  // Keeps curl from using signals for its time-outs, as this runs on a worker thread of a larger
  // process.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  // curl calls the progress callback only while this option is 0; without it AbortCheck would
  // never run.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortCheck);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(abort));
  // Only web addresses: a redirect must not lead the upload elsewhere.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) return EventUploader::Outcome::Retry;
  if (status >= 200 && status < 300) return EventUploader::Outcome::Sent;
  // The remaining 4xx answers would come again for the same batch, so 404 is Refused, while 429,
  // 500 or an unfollowed 302 end in Retry.
  if (status >= 400 && status < 500 && status != 408 && status != 429)
    return EventUploader::Outcome::Refused;
  return EventUploader::Outcome::Retry;
}
}  // namespace

EventUploader::EventUploader(AnalyticsSettings settings, std::filesystem::path markFile)
    : m_settings(std::move(settings)), m_markFile(std::move(markFile)) {
  // Started in the body, when all members are initialised, because Run uses the mutex and the
  // queue at once.
  m_worker = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
  {
    std::unique_lock lock(m_mutex);
    m_draining = true;
    m_deadline = Clock::now() +
                 std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(std::max(0.0, m_settings.quitFlushSeconds)));
    m_wake.notify_all();
    // Waiting releases the mutex so that the worker can go on sending; the wait ends early once
    // Run sets m_done.
    m_finished.wait_until(lock, m_deadline, [this] { return m_done; });
  }
  // Set only after the drain, since AbortCheck polls this flag and would cut off a transfer that
  // still had time left.
  m_stopping = true;
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void EventUploader::Enqueue(std::string eventJson, std::string session, std::int64_t seq) {
  bool full = false;
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(Queued{m_nextId++, std::move(eventJson), std::move(session), seq});
    // May remove events of a batch that is being sent at this moment, which is why SendBatch later
    // removes by id and not by count.
    while (m_queue.size() > m_settings.maxQueuedEvents) {
      m_queue.pop_front();
      ++m_dropped;
    }
    full = m_queue.size() >= m_settings.batchSize;
  }
  if (full) m_wake.notify_all();
}

void EventUploader::Flush() {
  {
    std::lock_guard lock(m_mutex);
    m_flush = true;
  }
  m_wake.notify_all();
}

std::size_t EventUploader::QueuedCount() const {
  std::lock_guard lock(m_mutex);
  return m_queue.size();
}

EventUploader::Outcome EventUploader::Deliver(const std::string& url,
                                              const std::vector<std::string>& batch,
                                              double timeoutSeconds,
                                              const std::atomic<bool>* abort) {
  if (FileUrl::IsFileUrl(url)) {
    const auto path = FileUrl::ToPath(url);
    if (!path) return Outcome::Refused;
    std::ofstream out(*path, std::ios::app | std::ios::binary);
    for (const std::string& line : batch) out << line << '\n';
    out.flush();
    return out ? Outcome::Sent : Outcome::Retry;
  }
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
    return PostBatch(url, BatchBody(batch), timeoutSeconds, abort);
  }
  return Outcome::Refused;
}

void EventUploader::Run() {
  const auto interval = std::chrono::duration<double>(m_settings.flushIntervalSeconds);
  double backoff = 0.0;
  std::unique_lock lock(m_mutex);
  while (!m_stopping) {
    if (!m_draining) {
      const auto wait = backoff > 0.0 ? std::chrono::duration<double>(backoff) : interval;
      // During a back-off neither a flush nor a full queue ends the pause, only shutdown does;
      // otherwise each new event could trigger another attempt at a failing collector. While
      // draining there is no wait at all, and batches follow each other directly.
      m_wake.wait_until(
          lock, Clock::now() + std::chrono::duration_cast<Clock::duration>(wait), [this, backoff] {
            return m_stopping || m_draining ||
                   (backoff <= 0.0 && (m_flush || m_queue.size() >= m_settings.batchSize));
          });
    }
    if (m_stopping || (m_draining && (m_queue.empty() || Clock::now() >= m_deadline))) break;
    m_flush = false;
    if (m_queue.empty()) {
      backoff = 0.0;
      continue;
    }
    if (!SendBatch(lock, backoff)) break;
  }
  m_done = true;
  m_finished.notify_all();
}

// Entered and left with the lock held, and with at least one event in the queue, which Run has
// checked.
bool EventUploader::SendBatch(std::unique_lock<std::mutex>& lock, double& backoff) {
  const std::size_t count = std::min(m_queue.size(), m_settings.batchSize);
  std::vector<std::string> batch;
  batch.reserve(count);
  for (std::size_t i = 0; i < count; ++i) batch.push_back(m_queue[i].json);
  const Queued& last = m_queue[count - 1];
  // Id and mark are copied while the lock is held, because `last` refers into the queue and
  // Enqueue may drop that element during the transfer.
  const std::uint64_t lastId = last.id;
  const UploadMark mark{last.session, last.seq};
  const double timeout = TransferTimeout();
  lock.unlock();
  const Outcome outcome = Deliver(m_settings.collectorUrl, batch, timeout, &m_stopping);
  // Answered either way: the next start begins after this batch.
  if (outcome != Outcome::Retry && !m_markFile.empty() && !mark.session.empty())
    mark.Write(m_markFile);
  lock.lock();
  if (outcome == Outcome::Retry) {
    ++m_failures;
    // On the way out there is no time to wait for the collector.
    if (m_draining) return false;
    // With the default limit the pauses are 1, 2, 4 and so on up to 256 seconds, then 300 each
    // time.
    backoff = backoff <= 0.0 ? 1.0 : std::min(backoff * 2.0, m_settings.maxBackoffSeconds);
    return true;
  }
  backoff = 0.0;
  // Only the events of this batch leave the queue: when it overflowed during
  // the send, its oldest (some of this batch) are gone already, and events
  // that arrived meanwhile stay.
  std::size_t removed = 0;
  // If ids 1 to 50 were sent and an overflow dropped 1 to 3 meanwhile, 4 to 50 are removed here
  // and counted as 47; id 51 stays.
  while (!m_queue.empty() && m_queue.front().id <= lastId) {
    m_queue.pop_front();
    ++removed;
  }
  if (outcome == Outcome::Sent) {
    m_sent += removed;
  } else {
    m_dropped += removed;
  }
  return true;
}

double EventUploader::TransferTimeout() const {
  const double timeout = std::max(m_settings.timeoutSeconds, AnalyticsSettings::kMinTimeoutSeconds);
  if (!m_draining) return timeout;
  const double left = std::chrono::duration<double>(m_deadline - Clock::now()).count();
  // While draining, a transfer gets no more than the time left: 0.5 s before the deadline means
  // 0.5 s instead of 10. The lower bound keeps the value positive once the deadline has passed.
  return std::clamp(left, 0.001, timeout);
}

}  // namespace sqg
