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

namespace sqg::test {

// A one-thread HTTP server on 127.0.0.1 that answers every request with the
// same status and body, optionally after a delay (for time-outs).
class TestHttpServer {
public:
  TestHttpServer(int status, std::string body, std::chrono::milliseconds delay = {})
      : m_status(status), m_body(std::move(body)), m_delay(delay) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("test server failed to start");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }

  ~TestHttpServer() {
    m_stop.store(true);
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_thread.join();
  }

  std::string Url(const std::string& path = "/clip") const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }

private:
  void Serve() {
    while (!m_stop.load()) {
      const int client = ::accept(m_socket, nullptr, nullptr);
      if (client < 0) {
        return;
      }
      char buffer[4096];
      (void)::recv(client, buffer, sizeof(buffer), 0);
      const auto until = std::chrono::steady_clock::now() + m_delay;
      while (!m_stop.load() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      const std::string reply = "HTTP/1.1 " + std::to_string(m_status) + " X\r\nContent-Length: " +
                                std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
      (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int m_status;
  std::string m_body;
  std::chrono::milliseconds m_delay;
  int m_socket = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace sqg::test
