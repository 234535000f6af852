#pragma once
// For the network tests: waiting for states (never for times), plain sockets
// to 127.0.0.1 for bytes no proper client would send, and a server handler
// that records what it sees.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/transport/ws_server.h"
#include "platform/link.h"

namespace nettest {

// Far longer than anything here takes on a loaded machine: a wait that runs
// out is a failure, not a slow run.
inline constexpr auto kPatience = std::chrono::seconds(30);

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline bool WaitForStatus(const Link& link, Link::State state) {
  return WaitUntil([&] { return link.Status() == state; });
}

// Waits for the next message; false when the link closed (or kPatience ran
// out) without one.
inline bool WaitReceive(Link& link, std::vector<std::uint8_t>& message) {
  bool got = false;
  WaitUntil([&] { return (got = link.Receive(message)) || link.Status() == Link::State::Closed; });
  return got || link.Receive(message);
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A blocking TCP socket to 127.0.0.1 whose reads give up after kPatience.
class RawSocket {
 public:
  explicit RawSocket(std::uint16_t port, int receive_buffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receive_buffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    timeval patience{std::chrono::seconds(kPatience).count(), 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawSocket() { ::close(fd_); }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool Connected() const { return connected_; }

  // False when the peer is gone.
  bool Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(std::size_t(n));
    }
    return true;
  }

  // Up to `limit` bytes, at least one unless the peer closed (or kPatience ran out).
  std::string ReadSome(std::size_t limit = 65536) {
    std::string bytes(limit, '\0');
    const ssize_t n = ::recv(fd_, bytes.data(), limit, 0);
    bytes.resize(n > 0 ? std::size_t(n) : 0);
    return bytes;
  }

  // Everything until the peer closes.
  std::string ReadToEnd() {
    std::string all;
    for (std::string part = ReadSome(); !part.empty(); part = ReadSome()) all += part;
    return all;
  }

  // True when the peer closed: reads (and drops) until the end, within kPatience.
  bool ClosedByPeer() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n == 0) return true;
      if (n < 0) return errno == ECONNRESET;
    }
  }

  struct Response {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };

  // One HTTP response; the body by Content-Length, none for a HEAD request.
  Response ReadResponse(bool head = false) {
    Response response;
    std::size_t header_end;
    while ((header_end = pending_.find("\r\n\r\n")) == std::string::npos) {
      const std::string part = ReadSome();
      if (part.empty()) return response;
      pending_ += part;
    }
    const std::string header = pending_.substr(0, header_end);
    pending_.erase(0, header_end + 4);
    response.status = std::stoi(header.substr(header.find(' ') + 1, 3));
    for (std::size_t at = header.find("\r\n"); at != std::string::npos;) {
      const std::size_t next = header.find("\r\n", at + 2);
      const std::string line = header.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
      const std::size_t colon = line.find(':');
      std::string name = line.substr(0, colon);
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      response.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
      at = next;
    }
    const std::size_t length = head ? 0 : std::stoul(response.headers.count("content-length") ? response.headers["content-length"] : "0");
    while (pending_.size() < length) {
      const std::string part = ReadSome();
      if (part.empty()) break;
      pending_ += part;
    }
    response.body = pending_.substr(0, length);
    pending_.erase(0, length);
    return response;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string pending_;
};

inline std::string Get(std::string_view path, std::string_view method = "GET", std::string_view extra = "") {
  return std::string(method) + " " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(extra) + "\r\n";
}

// A WebSocket opening handshake, sent by hand.
inline std::string Upgrade(std::string_view path) {
  return Get(path, "GET",
             "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
             "Sec-WebSocket-Version: 13\r\n");
}

// A client's frame (masked, as clients must) by hand.
inline std::string MaskedFrame(std::uint8_t opcode, std::string_view payload) {
  std::string frame;
  frame += char(0x80 | opcode);
  if (payload.size() < 126) {
    frame += char(0x80 | payload.size());
  } else {
    frame += char(0x80 | 126);
    frame += char(payload.size() >> 8);
    frame += char(payload.size() & 0xFF);
  }
  const char mask[4] = {0x12, 0x34, 0x56, 0x78};
  frame.append(mask, 4);
  for (std::size_t i = 0; i < payload.size(); ++i) frame += char(payload[i] ^ mask[i % 4]);
  return frame;
}

// Records what the server tells it; by default echoes every message.
class RecordingHandler : public ServerHandler {
 public:
  WsServer* server = nullptr;
  // Replaces the echo when set (on the server's thread).
  std::function<void(net::ConnectionId, std::span<const std::uint8_t>)> on_received;

  void Opened(net::ConnectionId id, const ConnectionInfo& info) override {
    std::lock_guard lock(mutex_);
    Note();
    opened_[id] = info;
    order_.push_back(id);
  }
  void Received(net::ConnectionId id, std::span<const std::uint8_t> message) override {
    {
      std::lock_guard lock(mutex_);
      Note();
      ++received_[id];
    }
    if (on_received)
      on_received(id, message);
    else
      server->Send(id, message);
  }
  void Closed(net::ConnectionId id) override {
    std::lock_guard lock(mutex_);
    Note();
    if (!opened_.count(id) || closed_.count(id)) wrong_ = true;
    closed_.insert(id);
  }

  std::size_t OpenedCount() const {
    std::lock_guard lock(mutex_);
    return opened_.size();
  }
  std::size_t ClosedCount() const {
    std::lock_guard lock(mutex_);
    return closed_.size();
  }
  bool IsClosed(net::ConnectionId id) const {
    std::lock_guard lock(mutex_);
    return closed_.count(id) > 0;
  }
  // The n-th connection opened (0 first), once it has.
  net::ConnectionId Nth(std::size_t n) const {
    std::lock_guard lock(mutex_);
    return order_.at(n);
  }
  ConnectionInfo InfoOf(net::ConnectionId id) const {
    std::lock_guard lock(mutex_);
    return opened_.at(id);
  }
  std::size_t ReceivedFrom(net::ConnectionId id) const {
    std::lock_guard lock(mutex_);
    const auto it = received_.find(id);
    return it == received_.end() ? 0 : it->second;
  }
  // Forgets everything, for another server.
  void Reset() {
    std::lock_guard lock(mutex_);
    thread_ = {};
    opened_.clear();
    order_.clear();
    received_.clear();
    closed_.clear();
    wrong_ = false;
  }
  // Every call on one thread, none closing an unknown or closed connection.
  bool Consistent() const {
    std::lock_guard lock(mutex_);
    return !wrong_;
  }

 private:
  void Note() {
    if (thread_ == std::thread::id()) thread_ = std::this_thread::get_id();
    if (thread_ != std::this_thread::get_id()) wrong_ = true;
  }

  mutable std::mutex mutex_;
  std::thread::id thread_;
  std::map<net::ConnectionId, ConnectionInfo> opened_;
  std::vector<net::ConnectionId> order_;
  std::map<net::ConnectionId, std::size_t> received_;
  std::set<net::ConnectionId> closed_;
  bool wrong_ = false;
};

}  // namespace nettest
