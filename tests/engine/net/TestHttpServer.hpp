/*
 * Gives tests a real HTTP endpoint whose reply is fixed at construction. The constructor starts a
 * thread that serves requests through the loopback listener, and the destructor stops and joins
 * it. The stop flag is shared by both threads, hence atomic.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/LoopbackListener.hpp"

namespace sqg::test {

// A one-thread HTTP server on 127.0.0.1 that answers every request with the
// same status and body, optionally after a delay (for time-outs).
class TestHttpServer {
 public:
  TestHttpServer(int status, std::string body, std::chrono::milliseconds delay = {})
      : m_status(status), m_body(std::move(body)), m_delay(delay) {
    // The thread starts in the constructor body, when the listener and stop flag it uses are
    // already initialised.
    m_thread = std::thread([this] { Serve(); });
  }

  // The flag is set first so that a reply still in its delay loop gives up within about 5 ms;
  // otherwise the join could last the whole delay.
  ~TestHttpServer() {
    m_stop.store(true);
    m_listener.Close();
    m_thread.join();
  }

  std::string Url(const std::string& path = "/clip") const {
    return "http://127.0.0.1:" + std::to_string(m_listener.Port()) + path;
  }

 private:
  void Serve() {
    m_listener.ServeRequests(m_stop, [this](int client, const std::string&) {
      const auto until = std::chrono::steady_clock::now() + m_delay;
      while (!m_stop.load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      const std::string reply = "HTTP/1.1 " + std::to_string(m_status) +
                                " X\r\nContent-Length: " + std::to_string(m_body.size()) +
                                "\r\nConnection: close\r\n\r\n" + m_body;
      (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    });
  }

  int m_status;
  std::string m_body;
  std::chrono::milliseconds m_delay;
  LoopbackListener m_listener{8};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace sqg::test
