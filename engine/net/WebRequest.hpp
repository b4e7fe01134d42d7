#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace sqg {

// The outcome of a finished request.
struct WebResponse {
  enum class Result { Success, ConnectionError, ProtocolError, DataProcessingError };

  Result result = Result::ConnectionError;
  long responseCode = 0;        // HTTP status; 200 for a file that was read
  std::string error;            // empty on success
  std::vector<std::byte> data;  // the body, unless it was saved to a file
};

// What one transfer may take. Each limit is off at 0.
struct TransferLimits {
  // The whole transfer, connecting included.
  double timeoutSeconds = 30.0;
  // No new byte for this long ends the transfer ("Request stalled"): a slow
  // link that keeps sending finishes, a server that stops does not hold us.
  double stallSeconds = 0.0;
  // A body (with what a resumed transfer already holds) larger than this
  // ends the transfer as soon as it passes it, with its partial file deleted:
  // a server cannot fill memory or the disk.
  std::uint64_t maxBytes = 0;
};

// Downloads one address on a worker thread: http(s):// through libcurl or a
// local file:// address. The main thread only starts the request and polls
// IsDone each frame; everything else happens on the worker.
//
//   WebRequest request("https://example.org/song.ogg", 30.0);
//   request.SendWebRequest();
//   ... every frame: if (request.IsDone()) use request.Response();
class WebRequest {
 public:
  // `timeoutSeconds` bounds the whole transfer (0 = no limit). With a
  // `saveTo` path the body is written there instead of kept in memory.
  explicit WebRequest(std::string url, double timeoutSeconds = 30.0,
                      std::filesystem::path saveTo = {});
  // Aborts a running transfer and waits for the worker.
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return m_url; }
  // With a `saveTo` path: an earlier transfer of the same address that was
  // cut short (dropped, timed out, aborted) left its bytes in "<saveTo>.part";
  // this one asks the server for the rest and continues that file. A server
  // that sends the whole body anyway, or refuses the range, gets a fresh
  // file. Set before SendWebRequest.
  void SetResume(bool resume) { m_resume = resume; }
  // Set before SendWebRequest (see TransferLimits).
  void SetMaxBytes(std::uint64_t maxBytes) { m_limits.maxBytes = maxBytes; }
  void SetStallTimeout(double seconds) { m_limits.stallSeconds = seconds; }
  void SendWebRequest();
  // Asks a running transfer to stop; it finishes as a connection error.
  void Abort() { m_abort.store(true); }
  bool IsDone() const { return m_done.load(std::memory_order_acquire); }
  // 0..1; stays 0 while the size is unknown and is 1 once done.
  float DownloadProgress() const { return IsDone() ? 1.0f : m_progress.load(); }
  std::uint64_t DownloadedBytes() const { return m_downloaded.load(); }
  // Only valid once IsDone().
  const WebResponse& Response() const { return m_response; }

  // The transfer itself, run on the calling thread. `progress` and
  // `downloaded` are updated as data arrives; `abort` is polled.
  static WebResponse Perform(const std::string& url, const TransferLimits& limits,
                             const std::filesystem::path& saveTo, const std::atomic<bool>& abort,
                             std::atomic<float>& progress, std::atomic<std::uint64_t>& downloaded,
                             bool resume = false);
  static WebResponse Perform(const std::string& url, double timeoutSeconds,
                             const std::filesystem::path& saveTo, const std::atomic<bool>& abort,
                             std::atomic<float>& progress, std::atomic<std::uint64_t>& downloaded,
                             bool resume = false) {
    return Perform(url, TransferLimits{timeoutSeconds}, saveTo, abort, progress, downloaded,
                   resume);
  }
  // The error text of a transfer stopped by TransferLimits::maxBytes.
  static std::string TooLargeMessage(std::uint64_t maxBytes);

 private:
  std::string m_url;
  TransferLimits m_limits;
  std::filesystem::path m_saveTo;
  bool m_resume = false;
  std::atomic<bool> m_abort{false};
  std::atomic<bool> m_done{false};
  std::atomic<float> m_progress{0.0f};
  std::atomic<std::uint64_t> m_downloaded{0};
  WebResponse m_response;
  std::thread m_worker;
};

}  // namespace sqg
