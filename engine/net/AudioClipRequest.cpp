/*
 * Runs one fetch-and-decode job on a worker thread and publishes its outcome through an atomic
 * flag. Run fills the plain result fields without a lock; the release store of m_done after it
 * makes them visible to a thread that has seen IsDone return true. The destructor aborts and
 * joins, since the worker uses this object's members.
 */
#include "engine/net/AudioClipRequest.hpp"

#include <span>
#include <system_error>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/net/FileUrl.hpp"

namespace sqg {

AudioClipRequest::AudioClipRequest(std::string url, double timeoutSeconds)
    : m_url(std::move(url)), m_timeout(timeoutSeconds) {}

AudioClipRequest::~AudioClipRequest() {
  m_abort.store(true);
  if (m_worker.joinable()) {
    m_worker.join();
  }
}

void AudioClipRequest::SendWebRequest() {
  // The worker stays joinable after it finishes, so a second call does nothing and a request runs
  // once.
  if (m_worker.joinable() || IsDone()) {
    return;
  }
  m_worker = std::thread([this] {
    Run();
    m_done.store(true, std::memory_order_release);
  });
}

void AudioClipRequest::Run() {
  try {
    if (FileUrl::IsFileUrl(m_url)) {
      // Local files are decoded in place rather than read into memory first.
      const auto path = FileUrl::Resolve(m_url);
      std::error_code ec;
      if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        m_result = WebResponse::Result::ConnectionError;
        m_error = path ? "Cannot open file: " + path->string() : "Malformed file address: " + m_url;
        return;
      }
      m_responseCode = 200;
      m_clip = AudioDecoder::LoadMusicFile(*path, &m_abort);
    } else {
      const TransferLimits limits{m_timeout, 0.0, kMaxDownloadBytes};
      WebResponse response =
          WebRequest::Perform(m_url, limits, {}, m_abort, m_progress, m_downloaded);
      m_result = response.result;
      m_responseCode = response.responseCode;
      m_error = std::move(response.error);
      if (m_result != WebResponse::Result::Success) {
        return;
      }
      m_clip = AudioDecoder::LoadMusicMemory(std::move(response.data), m_url, &m_abort);
    }
    m_result = WebResponse::Result::Success;
    m_error.clear();
  } catch (const std::exception& e) {
    m_clip.reset();
    // The decoder gets the same abort flag, so an exception after an abort is reported as a
    // connection error, not as bad data.
    const bool aborted = m_abort.load();
    m_result =
        aborted ? WebResponse::Result::ConnectionError : WebResponse::Result::DataProcessingError;
    m_error = aborted ? "Request aborted" : e.what();
  }
}

}  // namespace sqg
