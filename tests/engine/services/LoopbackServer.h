#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 and a free port, for the HTTP client's tests. Each
// connection runs on its own thread; the reply depends on the request's path:
//   /ok         200 with "hello"           /empty    204, no body
//   /missing    404 with "not here"        /broken   500 with "oops"
//   /close      closes without a reply     /partial  promises 100 bytes, sends 10, closes
//   /slow       sends nothing until stop() /big      200 with 4096 bytes (with a length)
//   /stream     200 with 4096 bytes and no length (ends at close)
//   /redirect   302 to /ok
// and any path given to route() 200 with its body, held back while holdRoutes(true) is on.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
        ::listen(listener_, 16)) {
      return;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // 0 when the server could not start.
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int requestsServed() const { return served_.load(); }

  // Serves body with 200 at path from now on.
  void route(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = body;
  }
  // On: every routed reply waits until this is turned off again (or stop(), which closes the
  // connection without a reply).
  void holdRoutes(bool hold) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = hold;
    }
    released_.notify_all();
  }
  // How many requests for a routed path have arrived.
  int routedRequests() const { return routed_.load(); }

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) return;
      stopped_ = true;
    }
    released_.notify_all();
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : connections_) t.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

 private:
  void acceptLoop() {
    for (;;) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) {
        ::close(client);
        return;
      }
      connections_.emplace_back([this, client] { serve(client); });
    }
  }

  static void sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  enum class Route { None, Reply, Dropped };
  // Whether path is routed, with its body, once it may be sent.
  Route routeFor(const std::string& path, std::string* body) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = routes_.find(path);
    if (found == routes_.end()) return Route::None;
    ++routed_;
    *body = found->second;
    released_.wait(lock, [this] { return !held_ || stopped_; });
    return stopped_ ? Route::Dropped : Route::Reply;
  }

  static std::string reply(const std::string& status, const std::string& body) {
    return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  void serve(int fd) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);
    ++served_;
    std::string body;
    const Route route = routeFor(path, &body);
    if (route == Route::Reply) {
      sendAll(fd, reply("200 OK", body));
    } else if (route == Route::Dropped) {
      // Stopped while held back: no reply.
    } else if (path == "/ok") {
      sendAll(fd, reply("200 OK", "hello"));
    } else if (path == "/empty") {
      sendAll(fd, "HTTP/1.0 204 No Content\r\nConnection: close\r\n\r\n");
    } else if (path == "/missing") {
      sendAll(fd, reply("404 Not Found", "not here"));
    } else if (path == "/broken") {
      sendAll(fd, reply("500 Internal Server Error", "oops"));
    } else if (path == "/partial") {
      sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
    } else if (path == "/slow") {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [this] { return stopped_; });
    } else if (path == "/big") {
      sendAll(fd, reply("200 OK", std::string(4096, 'x')));
    } else if (path == "/stream") {
      sendAll(fd, "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + std::string(4096, 'y'));
    } else if (path == "/redirect") {
      sendAll(fd,
              "HTTP/1.0 302 Found\r\nLocation: " + url("/ok") + "\r\nContent-Length: 0\r\n\r\n");
    }
    // "/close" and anything unknown: no reply at all.
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> served_{0};
  std::atomic<int> routed_{0};
  std::map<std::string, std::string> routes_;
  bool held_ = false;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopped_ = false;
};
