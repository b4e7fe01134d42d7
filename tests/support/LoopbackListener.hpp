#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace sqg::test {

// A listening socket on 127.0.0.1 at a free port, for the tests' own small
// servers. Close() wakes a thread blocked in accept(); it may be called twice.
class LoopbackListener {
 public:
  explicit LoopbackListener(int backlog) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_socket < 0 ||
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_socket, backlog) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      Close();
      throw std::runtime_error("test server failed to start");
    }
    m_port = ntohs(address.sin_port);
  }
  ~LoopbackListener() { Close(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Socket() const { return m_socket; }
  int Port() const { return m_port; }

  // Answers connections one at a time until `stop` is set or Close() is
  // called: reads the start of each request (one read of up to 4 KiB, enough
  // for the head of the tests' requests), passes the client's socket and those
  // bytes to `answer`, then closes the connection.
  template <typename Answer>
  void ServeRequests(const std::atomic<bool>& stop, Answer&& answer) {
    while (!stop.load()) {
      const int client = ::accept(m_socket, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      const auto received = ::recv(client, buffer, sizeof(buffer), 0);
      const std::string request(buffer, received > 0 ? static_cast<std::size_t>(received) : 0);
      answer(client, request);
      ::close(client);
    }
  }

  // The target of a request line ("GET /path HTTP/1.1" gives "/path").
  static std::string RequestPath(const std::string& request) {
    const auto start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
  }

  void Close() {
    if (m_socket < 0) return;
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_socket = -1;
  }

 private:
  int m_socket = -1;
  int m_port = 0;
};

}  // namespace sqg::test
