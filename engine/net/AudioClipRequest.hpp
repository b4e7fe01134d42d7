#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.hpp"
#include "engine/net/WebRequest.hpp"

namespace sqg {

// Loads an audio clip from a file:// or http(s):// address. Fetching and
// decoding both run on a worker thread; the main thread starts the request
// and polls IsDone each frame, then takes the clip.
//
// Data that downloads but does not decode finishes with DataProcessingError
// and no clip; a file that decodes to no samples gives a clip of length 0.
// Either way callers check the clip themselves.
class AudioClipRequest {
 public:
  // A downloaded clip is held whole in memory before decoding: nothing a song
  // needs comes near this, and a server streaming for ever stops here.
  static constexpr std::uint64_t kMaxDownloadBytes = 512ull << 20;

  explicit AudioClipRequest(std::string url, double timeoutSeconds = 30.0);
  // Aborts the download or the decoding and waits for the worker, which
  // stops within one chunk of work.
  ~AudioClipRequest();
  AudioClipRequest(const AudioClipRequest&) = delete;
  AudioClipRequest& operator=(const AudioClipRequest&) = delete;

  const std::string& Url() const { return m_url; }
  void SendWebRequest();
  void Abort() { m_abort.store(true); }
  bool IsDone() const { return m_done.load(std::memory_order_acquire); }
  float DownloadProgress() const { return IsDone() ? 1.0f : m_progress.load(); }

  // Only valid once IsDone().
  WebResponse::Result Result() const { return m_result; }
  long ResponseCode() const { return m_responseCode; }
  const std::string& Error() const { return m_error; }
  // The decoded clip, or null when the request or the decoding failed.
  const AudioClipPtr& Clip() const { return m_clip; }

 private:
  void Run();

  std::string m_url;
  double m_timeout;
  std::atomic<bool> m_abort{false};
  std::atomic<bool> m_done{false};
  std::atomic<float> m_progress{0.0f};
  std::atomic<std::uint64_t> m_downloaded{0};
  WebResponse::Result m_result = WebResponse::Result::ConnectionError;
  long m_responseCode = 0;
  std::string m_error;
  AudioClipPtr m_clip;
  std::thread m_worker;
};

}  // namespace sqg
