#include "engine/net/WebRequest.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/net/FileUrl.hpp"

namespace sqg {

namespace {

using Result = WebResponse::Result;

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
      return false;
    }
  }
  return true;
}

WebResponse Failure(Result result, std::string error, long code = 0) {
  WebResponse response;
  response.result = result;
  response.error = std::move(error);
  response.responseCode = code;
  return response;
}

// Where the body goes: memory, or a temporary file renamed into place only
// when the transfer succeeds, so a failed download never leaves a half file
// under the final name. When resuming, the temporary file of an earlier
// transfer that was cut short is continued rather than started again.
class BodySink {
 public:
  BodySink(WebResponse& response, const std::filesystem::path& saveTo, bool resume = false,
           std::uint64_t maxBytes = 0)
      : m_response(response), m_saveTo(saveTo) {
    if (!saveTo.empty()) {
      m_partPath = saveTo;
      m_partPath += ".part";
      std::error_code ec;
      const auto size = resume ? std::filesystem::file_size(m_partPath, ec) : 0;
      m_offset = ec ? 0 : size;
      // A kept part that is already at or over the limit cannot be the
      // start of a good body: it starts again from nothing.
      if (maxBytes > 0 && m_offset >= maxBytes) m_offset = 0;
      m_file.open(m_partPath, std::ios::binary | (m_offset > 0 ? std::ios::app : std::ios::trunc));
    }
  }

  bool Good() const { return m_saveTo.empty() || m_file.good(); }
  // Bytes already there from an earlier transfer.
  std::uint64_t Offset() const { return m_offset; }

  bool Write(const char* data, std::size_t size) {
    if (m_saveTo.empty()) {
      const auto* bytes = reinterpret_cast<const std::byte*>(data);
      m_response.data.insert(m_response.data.end(), bytes, bytes + size);
      return true;
    }
    m_file.write(data, static_cast<std::streamsize>(size));
    return m_file.good();
  }

  // Returns false when the saved file could not be put in place. A failed
  // transfer keeps what arrived only when asked to (for a later resume).
  bool Finish(bool success, bool keepPart = false) {
    if (m_saveTo.empty()) {
      return true;
    }
    m_file.close();
    std::error_code ec;
    if (!success && keepPart) {
      return true;
    }
    if (success) {
      std::filesystem::rename(m_partPath, m_saveTo, ec);
      if (!ec) {
        return true;
      }
    }
    std::filesystem::remove(m_partPath, ec);
    return !success;
  }

 private:
  WebResponse& m_response;
  std::filesystem::path m_saveTo;
  std::filesystem::path m_partPath;
  std::ofstream m_file;
  std::uint64_t m_offset = 0;
};

WebResponse ReadFile(const std::string& url, std::uint64_t maxBytes,
                     const std::filesystem::path& saveTo, const std::atomic<bool>& abort,
                     std::atomic<float>& progress, std::atomic<std::uint64_t>& downloaded) {
  const auto path = FileUrl::Resolve(url);
  if (!path) {
    return Failure(Result::ConnectionError, "Malformed file address: " + url);
  }
  // Only regular files: opening a named pipe would wait for a writer for
  // ever, and a device never ends.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) {
    return Failure(Result::ConnectionError, "Cannot open file: " + path->string());
  }
  const auto size = std::filesystem::file_size(*path, ec);
  std::ifstream in(*path, std::ios::binary);
  if (!in || ec) {
    return Failure(Result::ConnectionError, "Cannot open file: " + path->string());
  }
  if (maxBytes > 0 && size > maxBytes) {
    return Failure(Result::DataProcessingError, WebRequest::TooLargeMessage(maxBytes));
  }
  WebResponse response;
  BodySink sink(response, saveTo);
  if (!sink.Good()) {
    return Failure(Result::DataProcessingError, "Cannot write file: " + saveTo.string());
  }
  std::vector<char> chunk(1 << 16);
  std::uint64_t total = 0;
  while (in) {
    if (abort.load()) {
      sink.Finish(false);
      return Failure(Result::ConnectionError, "Request aborted");
    }
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) {
      break;
    }
    if (!sink.Write(chunk.data(), got)) {
      sink.Finish(false);
      return Failure(Result::DataProcessingError, "Cannot write file: " + saveTo.string());
    }
    total += got;
    if (maxBytes > 0 && total > maxBytes) {  // the file grew while read
      sink.Finish(false);
      return Failure(Result::DataProcessingError, WebRequest::TooLargeMessage(maxBytes));
    }
    downloaded.store(total);
    progress.store(size > 0
                       ? static_cast<float>(static_cast<double>(total) / static_cast<double>(size))
                       : 0.0f);
  }
  if (in.bad()) {
    sink.Finish(false);
    return Failure(Result::ConnectionError, "Cannot read file: " + path->string());
  }
  if (!sink.Finish(true)) {
    return Failure(Result::DataProcessingError, "Cannot write file: " + saveTo.string());
  }
  response.result = Result::Success;
  response.responseCode = 200;
  return response;
}

struct CurlContext {
  using Clock = std::chrono::steady_clock;

  BodySink* sink;
  const std::atomic<bool>* abort;
  std::atomic<float>* progress;
  std::atomic<std::uint64_t>* downloaded;
  std::uint64_t maxBytes = 0;
  Clock::duration stallLimit{};
  std::uint64_t received = 0;
  Clock::time_point lastByte = Clock::now();
  bool writeFailed = false;
  bool tooLarge = false;
  bool stalled = false;
};

std::size_t OnCurlWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* context = static_cast<CurlContext*>(user);
  const std::size_t bytes = size * count;
  // Checked before anything is kept: an endless body stops at the limit.
  if (context->maxBytes > 0 &&
      context->sink->Offset() + context->received + bytes > context->maxBytes) {
    context->tooLarge = true;
    return 0;
  }
  if (!context->sink->Write(data, bytes)) {
    context->writeFailed = true;
    return 0;
  }
  context->received += bytes;
  if (bytes > 0) context->lastByte = CurlContext::Clock::now();
  return bytes;
}

int OnCurlProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* context = static_cast<CurlContext*>(user);
  // A resumed transfer counts what was there before.
  const auto before = static_cast<curl_off_t>(context->sink->Offset());
  context->downloaded->store(static_cast<std::uint64_t>(before + now));
  if (total > 0) {
    context->progress->store(static_cast<float>(static_cast<double>(before + now) /
                                                static_cast<double>(before + total)));
  }
  // libcurl calls this about once a second even when nothing arrives, from
  // connecting on, so a silent server is noticed here.
  if (context->stallLimit > CurlContext::Clock::duration::zero() &&
      CurlContext::Clock::now() - context->lastByte > context->stallLimit) {
    context->stalled = true;
    return 1;
  }
  return context->abort->load() ? 1 : 0;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebResponse Download(const std::string& url, const TransferLimits& limits,
                     const std::filesystem::path& saveTo, const std::atomic<bool>& abort,
                     std::atomic<float>& progress, std::atomic<std::uint64_t>& downloaded,
                     bool resume) {
  InitCurlOnce();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    return Failure(Result::ConnectionError, "Cannot start a web request");
  }
  WebResponse response;
  BodySink sink(response, saveTo, resume, limits.maxBytes);
  if (!sink.Good()) {
    return Failure(Result::DataProcessingError, "Cannot write file: " + saveTo.string());
  }
  CurlContext context{&sink, &abort, &progress, &downloaded};
  context.maxBytes = limits.maxBytes;
  context.stallLimit = std::chrono::duration_cast<CurlContext::Clock::duration>(
      std::chrono::duration<double>(std::max(0.0, limits.stallSeconds)));
  const std::uint64_t offset = sink.Offset();
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // Only web addresses, also after redirects: a server must not be able to
  // send us to file:// or other schemes.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::max(0.0, limits.timeoutSeconds) * 1000.0));
  // A declared length over the limit is refused before the body comes.
  if (limits.maxBytes > offset) {
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits.maxBytes - offset));
  }
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnCurlWrite);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &context);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &context);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "sqguitar");
  if (offset > 0)
    curl_easy_setopt(handle, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));

  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // A whole body (200) in answer to a range fails the range check, or the
  // size limit, which counted the kept part as well.
  const bool wholeBodyAnswer = status == 200 && code != CURLE_OK;
  if (offset > 0 && (code == CURLE_RANGE_ERROR || status == 416 || wholeBodyAnswer)) {
    // The server cannot continue the kept part (it ignores ranges, or its
    // file is shorter now): start again from nothing.
    sink.Finish(false);
    return Download(url, limits, saveTo, abort, progress, downloaded, false);
  }
  const bool tooLarge = context.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
  if (code != CURLE_OK) {
    // A transfer cut short keeps what arrived when it may be resumed; one
    // that passed its limit or could not be written keeps nothing.
    sink.Finish(false, resume && !context.writeFailed && !tooLarge);
    if (tooLarge) {
      return Failure(Result::DataProcessingError, WebRequest::TooLargeMessage(limits.maxBytes),
                     status);
    }
    if (context.writeFailed) {
      return Failure(Result::DataProcessingError, "Cannot write file: " + saveTo.string(), status);
    }
    if (context.stalled) {
      return Failure(Result::ConnectionError, "Request stalled", status);
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
      return Failure(Result::ConnectionError, "Request timeout", status);
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
      return Failure(Result::ConnectionError, "Request aborted", status);
    }
    return Failure(Result::ConnectionError,
                   errorText[0] != '\0' ? errorText : curl_easy_strerror(code), status);
  }
  if (status >= 400) {
    sink.Finish(false);
    return Failure(Result::ProtocolError, "HTTP/1.1 " + std::to_string(status), status);
  }
  if (!sink.Finish(true)) {
    return Failure(Result::DataProcessingError, "Cannot write file: " + saveTo.string(), status);
  }
  response.result = Result::Success;
  response.responseCode = status;
  return response;
}

}  // namespace

WebRequest::WebRequest(std::string url, double timeoutSeconds, std::filesystem::path saveTo)
    : m_url(std::move(url)), m_limits{timeoutSeconds}, m_saveTo(std::move(saveTo)) {}

std::string WebRequest::TooLargeMessage(std::uint64_t maxBytes) {
  return "Response larger than " + std::to_string(maxBytes) + " bytes";
}

WebRequest::~WebRequest() {
  m_abort.store(true);
  if (m_worker.joinable()) {
    m_worker.join();
  }
}

void WebRequest::SendWebRequest() {
  if (m_worker.joinable() || IsDone()) {
    return;
  }
  m_worker = std::thread([this] {
    m_response = Perform(m_url, m_limits, m_saveTo, m_abort, m_progress, m_downloaded, m_resume);
    m_done.store(true, std::memory_order_release);
  });
}

WebResponse WebRequest::Perform(const std::string& url, const TransferLimits& limits,
                                const std::filesystem::path& saveTo, const std::atomic<bool>& abort,
                                std::atomic<float>& progress,
                                std::atomic<std::uint64_t>& downloaded, bool resume) {
  if (FileUrl::IsFileUrl(url)) {
    // A local file is read whole again: nothing to save by resuming.
    return ReadFile(url, limits.maxBytes, saveTo, abort, progress, downloaded);
  }
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
    return Download(url, limits, saveTo, abort, progress, downloaded, resume);
  }
  return Failure(Result::ConnectionError, "Unsupported address: " + url);
}

}  // namespace sqg
