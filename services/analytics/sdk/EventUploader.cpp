#include "services/analytics/sdk/EventUploader.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <curl/curl.h>

#include "engine/net/FileUrl.hpp"

namespace sqg {

namespace {
std::string BatchBody(const std::vector<std::string>& batch) {
  std::string body = "[";
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (i > 0) body += ',';
    body += batch[i];
  }
  body += ']';
  return body;
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// Stops a transfer as soon as the uploader is shutting down.
int AbortCheck(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return abort != nullptr && static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

EventUploader::Outcome PostBatch(const std::string& url, const std::string& body, double timeoutSeconds,
                                 const std::atomic<bool>* abort) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return EventUploader::Outcome::Retry;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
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
  if (status >= 400 && status < 500 && status != 408 && status != 429) return EventUploader::Outcome::Refused;
  return EventUploader::Outcome::Retry;
}
}  // namespace

EventUploader::EventUploader(AnalyticsSettings settings) : m_settings(std::move(settings)) {
  m_worker = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
  m_stopping = true;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void EventUploader::Enqueue(std::string eventJson) {
  bool full = false;
  {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(eventJson));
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

EventUploader::Outcome EventUploader::Deliver(const std::string& url, const std::vector<std::string>& batch,
                                              double timeoutSeconds, const std::atomic<bool>* abort) {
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
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::duration<double>(m_settings.flushIntervalSeconds);
  double backoff = 0.0;
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    const auto wait = backoff > 0.0 ? std::chrono::duration<double>(backoff) : interval;
    m_wake.wait_until(lock, Clock::now() + std::chrono::duration_cast<Clock::duration>(wait), [this, backoff] {
      return m_stop || (backoff <= 0.0 && (m_flush || m_queue.size() >= m_settings.batchSize));
    });
    if (m_stop) break;
    m_flush = false;
    if (m_queue.empty()) {
      backoff = 0.0;
      continue;
    }
    const std::size_t count = std::min(m_queue.size(), m_settings.batchSize);
    std::vector<std::string> batch(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(count));
    lock.unlock();
    const Outcome outcome = Deliver(m_settings.collectorUrl, batch, m_settings.timeoutSeconds, &m_stopping);
    lock.lock();
    if (outcome == Outcome::Retry) {
      ++m_failures;
      backoff = backoff <= 0.0 ? 1.0 : std::min(backoff * 2.0, m_settings.maxBackoffSeconds);
      continue;
    }
    backoff = 0.0;
    // The queue may have dropped its oldest meanwhile; remove what is left of
    // this batch from the front.
    const std::size_t remove = std::min(count, m_queue.size());
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(remove));
    if (outcome == Outcome::Sent) m_sent += remove;
    else m_dropped += remove;
  }
}

}  // namespace sqg
