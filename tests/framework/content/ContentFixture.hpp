/*
 * Supplies the content tests with temporary folders, generated audio and chart data, packages on
 * disk and a small HTTP server to fetch them from. AddPackage joins assets into one file and
 * records their positions and hashes in the catalogue, and WriteCatalogue then dumps that
 * catalogue beside the packages, so it has to come after the last AddPackage. ContentHttpServer
 * answers requests for such a folder on its own thread, reading the files afresh each time. What
 * the test thread and the server thread share is therefore atomic or guarded by a mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <vector>
#include "tests/support/LoopbackListener.hpp"

#include "framework/content/ContentCache.hpp"
#include "framework/content/ContentCatalogue.hpp"

namespace sqg::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // The process id keeps test processes running side by side apart, and the counter keeps
    // folders within one process apart: the second folder of process 4242 ends in "4242_1".
    static std::atomic<int> counter{0};
    m_path = fs::temp_directory_path() /
             ("sqg_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids get reused, so a folder left by a run that was cut short could bear the same
    // name; clearing it makes the folder start empty.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~TempDir() {
    // The overload taking an error code does not report failures by throwing, which in a
    // destructor would end the whole test process.
    std::error_code error;
    fs::remove_all(m_path, error);
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteText(const fs::path& path, const std::string& text) {
  // An output stream creates a file but not its folders, so the parent has to exist first.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// 0.1 s of a 16-bit mono WAV at 8 kHz (or no samples at all).
inline std::string WavBytes(int frames = 800) {
  // Copies the value in the host's byte order, which matches the little-endian WAV format on
  // little-endian hosts.
  auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per sample: the default 800 frames give 1600 bytes of data and a RIFF size of 1636,
  // which is the 1644-byte file without its first 8 bytes.
  const std::uint32_t dataSize = static_cast<std::uint32_t>(frames) * 2;
  std::string wav = "RIFF" + u32(36 + dataSize) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                    u32(8000) + u32(16000) + u16(2) + u16(16) + "data" + u32(dataSize);
  // A sawtooth that repeats every 40 samples (200 Hz at this rate) and peaks at 39 * 400 = 15600,
  // within the signed 16-bit range.
  for (int i = 0; i < frames; ++i) wav += u16(static_cast<std::uint16_t>((i % 40) * 400));
  return wav;
}

inline const char* kTinyChart = R"({"versionName": "HardDifficulty", "notes": [
  {"id": 1, "stringPos": 0, "time": 1.0, "type": "NoteNormal", "duration": 0.0, "attribute": "None", "noteIdTo": 0, "noteParentId": 0}]})";

struct TestAsset {
  std::string key;
  ContentKind kind;
  std::string bytes;
};

// Writes a package of the given assets under `sourceDir` and records it in
// the catalogue.
inline void AddPackage(ContentCatalogue& catalogue, const fs::path& sourceDir,
                       const std::string& file, const std::vector<TestAsset>& assets) {
  std::string bytes;
  for (const TestAsset& asset : assets) {
    // The entry's offset is the length of the package so far, so the entry must be made before its
    // bytes are appended. Assets of 10 and 5 bytes get offsets 0 and 10. The hash here covers one
    // asset; the one recorded for the package covers the whole file.
    catalogue.AddEntry({asset.key, asset.kind, file, bytes.size(), asset.bytes.size(),
                        ContentCache::Sha256(asset.bytes.data(), asset.bytes.size())});
    bytes += asset.bytes;
  }
  WriteText(sourceDir / file, bytes);
  catalogue.AddPackage({file, bytes.size(), ContentCache::Sha256(bytes.data(), bytes.size())});
}

inline void WriteCatalogue(const ContentCatalogue& catalogue, const fs::path& sourceDir) {
  WriteText(sourceDir / "catalogue.json", catalogue.ToJson().dump());
}

// Serves the files of a folder on 127.0.0.1, honouring "Range: bytes=N-"
// requests. Paths can be told to answer with a status instead, to drop the
// connection half-way through, or to ignore ranges (whole file, 200).
class ContentHttpServer {
 public:
  // Endless: a body without length that never ends; Longer: the file with
  // more bytes after it, under a length that says so.
  enum class Behaviour {
    Serve,
    Status404,
    Status500,
    DropHalfway,
    Stall,
    IgnoreRanges,
    Endless,
    Longer
  };

  explicit ContentHttpServer(fs::path root) : m_root(std::move(root)) {
    // Started in the constructor body, when the members Serve() uses have all been built.
    m_thread = std::thread([this] { Serve(); });
  }
  ~ContentHttpServer() {
    // The flag ends the Stall and Endless loops, which would otherwise hold up the join. The join
    // must come before the members go, as the thread uses them, and destroying a joinable
    // std::thread ends the process.
    m_stop.store(true);
    m_listener.Close();
    m_thread.join();
  }

  std::string BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_listener.Port()) + "/content";
  }
  // The path is relative to "/content/", as in "catalogue.json". The behaviour holds for later
  // requests until it is set again.
  void Set(const std::string& path, Behaviour behaviour) {
    std::lock_guard lock(m_mutex);
    m_behaviour[path] = behaviour;
  }
  int Requests() const { return m_requests.load(); }
  // The first byte asked for by the last request (0 without a range).
  long long LastRangeStart() const { return m_lastRangeStart.load(); }

 private:
  void Serve() {
    m_listener.ServeRequests(m_stop, [this](int client, const std::string& request) {
      // The counters are updated before the answer goes out, so a client that has its reply also
      // sees its request counted.
      ++m_requests;
      m_lastRangeStart.store(RangeStart(request.c_str()));
      Answer(client, RequestPath(request), m_lastRangeStart.load());
    });
  }

  static std::string RequestPath(const std::string& request) {
    std::string path = LoopbackListener::RequestPath(request);
    const std::string prefix = "/content/";
    return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
  }

  static long long RangeStart(const char* request) {
    const char* range = std::strstr(request, "Range: bytes=");
    // The number ends at the dash, so "bytes=500-" gives 500. No header gives 0, the same as
    // "bytes=0-".
    return range != nullptr ? std::atoll(range + std::strlen("Range: bytes=")) : 0;
  }

  void Answer(int client, const std::string& path, long long rangeStart) {
    Behaviour behaviour = Behaviour::Serve;
    {
      // Held only for the look-up, so Set() does not have to wait while a reply stalls or streams.
      std::lock_guard lock(m_mutex);
      if (auto it = m_behaviour.find(path); it != m_behaviour.end()) behaviour = it->second;
    }
    if (behaviour == Behaviour::Stall) {
      // Longer than the tests' time-out; the client gives up first.
      for (int i = 0; i < 100 && !m_stop.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    if (behaviour == Behaviour::Endless) {
      const std::string head = "HTTP/1.1 200 X\r\nConnection: close\r\n\r\n";
      const std::string piece(64 * 1024, 'e');
      // With no length in the header, only closing the connection would end the body. Once the
      // client hangs up, MSG_NOSIGNAL makes send fail instead of raising SIGPIPE, and the loop
      // stops.
      bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
      while (open && !m_stop.load())
        open = ::send(client, piece.data(), piece.size(), MSG_NOSIGNAL) > 0;
      return;
    }
    std::string body;
    int status = 200;
    // A missing file gives 404 even when the path is set to another status.
    if (behaviour == Behaviour::Status404 || !fs::is_regular_file(m_root / path)) {
      status = 404;
    } else if (behaviour == Behaviour::Status500) {
      status = 500;
    } else {
      body = ReadText(m_root / path);
      // Added before the sizes are worked out, so the length and range headers count the extra
      // bytes too.
      if (behaviour == Behaviour::Longer) body += std::string(100000, 'l');
    }
    std::string range;
    if (status == 200 && rangeStart > 0 && behaviour != Behaviour::IgnoreRanges) {
      const auto size = static_cast<long long>(body.size());
      // A start equal to the size is already past the last byte: for 1000 bytes, 999 is the last
      // start that can be served.
      if (rangeStart >= size) {
        status = 416;
        range = "Content-Range: bytes */" + std::to_string(size) + "\r\n";
        body.clear();
      } else {
        // For 1000 bytes and a start of 400, the header says "bytes 400-999/1000" and the body
        // holds 600 bytes.
        status = 206;
        range = "Content-Range: bytes " + std::to_string(rangeStart) + "-" +
                std::to_string(size - 1) + "/" + std::to_string(size) + "\r\n";
        body = body.substr(static_cast<std::size_t>(rangeStart));
      }
    }
    const std::string head = "HTTP/1.1 " + std::to_string(status) +
                             " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                             range + "Connection: close\r\n\r\n";
    // The header already states the full length, so the client is promised 1000 bytes, for
    // instance, gets 500 and can tell that the transfer broke off.
    const std::string sent =
        behaviour == Behaviour::DropHalfway ? body.substr(0, body.size() / 2) : body;
    const std::string reply = head + (status == 200 || status == 206 ? sent : std::string());
    (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  fs::path m_root;
  LoopbackListener m_listener{16};
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  std::atomic<long long> m_lastRangeStart{0};
  std::mutex m_mutex;
  std::map<std::string, Behaviour> m_behaviour;
  std::thread m_thread;
};

}  // namespace sqg::test
