#pragma once
// A web server that misbehaves on purpose, on 127.0.0.1 and a free port, one connection at a
// time on a thread of its own. Every answer is bounded in time: a stalling or endless answer
// ends when the client goes away, when the server is destroyed, or after 20 seconds.
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/loopback.h"

namespace hauler::test {

class HostileServer {
 public:
  /// What the server does with one connection, after reading the request head.
  using Answer = std::function<void(HostileServer&, int fd, const std::string& request)>;

  /// Listens on `port`, or on a free one when 0.
  explicit HostileServer(Answer answer, int port = 0) : answer_(std::move(answer)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof a;
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 8);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~HostileServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;

  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int connections() const { return connections_; }

  /// False once the answer should end: server stopping, time up, or the client gone.
  bool keepGoing(int fd) const {
    if (stop_ || std::chrono::steady_clock::now() > deadline_) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
      char c;
      if ((p.revents & (POLLHUP | POLLERR)) || recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return false;
    }
    return true;
  }
  /// Sends all of `data`; false when the client has gone.
  static bool send(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  /// Waits in small steps for up to `seconds` while keepGoing holds.
  void pause(int fd, double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (keepGoing(fd) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  /// The body of a request whose head (and perhaps the start of its body) is `request`,
  /// read to its Content-Length (at most 1 MB).
  std::string readBody(int fd, const std::string& request) const {
    const auto headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos) return {};
    std::size_t length = 0;
    if (const auto at = request.find("Content-Length: "); at != std::string::npos && at < headEnd)
      length = std::stoul(request.substr(at + 16));
    length = std::min<std::size_t>(length, 1024 * 1024);
    std::string body = request.substr(headEnd + 4);
    char buf[4096];
    while (body.size() < length && keepGoing(fd)) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      body.append(buf, static_cast<std::size_t>(n));
    }
    return body.substr(0, length);
  }
  /// A whole response with a body and "Connection: close".
  static std::string response(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers +
           "Connection: close\r\n\r\n" + body;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      ++connections_;
      deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      answer_(*this, fd, readHead(fd));
      close(fd);
    }
  }
  std::string readHead(int fd) const {
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && keepGoing(fd)) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    return head;
  }

  Answer answer_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace hauler::test
