#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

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
