#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/LoopbackListener.hpp"

namespace sqg::test {

// A one-thread HTTP server on 127.0.0.1 whose answers are written by the
// test, byte by byte if need be: endless bodies, lengths that lie, a trickle,
// a server that goes silent. Each connection is answered by the script and
// then closed.
class ScriptedHttpServer {
 public:
  class Link {
   public:
    Link(int socket, const std::atomic<bool>& stop, std::string path)
        : m_socket(socket), m_stop(stop), m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }
    // False once the client has gone or the server is stopping.
    bool Send(std::string_view bytes) const {
      if (m_stop.load()) return false;
      return ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
             static_cast<ssize_t>(bytes.size());
    }
    bool Head(int status, long long contentLength = -1) const {
      std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
      if (contentLength >= 0) head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
      return Send(head + "Connection: close\r\n\r\n");
    }
    // Sleeps, waking early when the server stops; false when it stopped.
    bool Wait(std::chrono::milliseconds time) const {
      const auto until = std::chrono::steady_clock::now() + time;
      while (!m_stop.load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return !m_stop.load();
    }

   private:
    int m_socket;
    const std::atomic<bool>& m_stop;
    std::string m_path;
  };
  using Script = std::function<void(const Link&)>;

  explicit ScriptedHttpServer(Script script) : m_script(std::move(script)) {
    m_thread = std::thread([this] { Serve(); });
  }
  ~ScriptedHttpServer() {
    m_stop.store(true);
    m_listener.Close();
    m_thread.join();
  }

  std::string Url(const std::string& path = "/file") const {
    return "http://127.0.0.1:" + std::to_string(m_listener.Port()) + path;
  }
  int Requests() const { return m_requests.load(); }

  // An endless body of `chunk`-byte pieces, with no length or with a false one.
  static void Endless(const Link& link, long long declaredLength = -1,
                      std::size_t chunk = 64 * 1024) {
    if (!link.Head(200, declaredLength)) return;
    const std::string piece(chunk, 'e');
    while (link.Send(piece)) {
    }
  }

 private:
  void Serve() {
    m_listener.ServeRequests(m_stop, [this](int client, const std::string& request) {
      ++m_requests;
      m_script(Link(client, m_stop, LoopbackListener::RequestPath(request)));
    });
  }

  Script m_script;
  LoopbackListener m_listener{8};
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  std::thread m_thread;
};

}  // namespace sqg::test
