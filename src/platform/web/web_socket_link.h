#pragma once
// The page's link to the host or relay: the browser's own WebSocket (through
// emscripten's API), carrying binary messages. Everything runs on the page's
// one thread: the browser's events fill the queue that Receive empties.
#include <deque>
#include <string>
#include <vector>

#include "platform/link.h"

class WebSocketLink final : public Link {
 public:
  // A ws:// or wss:// address; PageWebSocketUrl makes one for the page's own
  // server.
  explicit WebSocketLink(const std::string& url);
  ~WebSocketLink() override;
  WebSocketLink(const WebSocketLink&) = delete;
  WebSocketLink& operator=(const WebSocketLink&) = delete;

  State Status() const override { return state_; }
  void Send(std::vector<std::uint8_t> message) override;
  bool Receive(std::vector<std::uint8_t>& message) override;
  std::string CloseReason() const override { return reason_; }
  void Close(const std::string& reason = {}) override;

 private:
  friend struct WebSocketEvents;
  void Opened();
  void Arrived(const std::uint8_t* bytes, std::size_t size);
  void Ended(unsigned short code, const char* reason);
  void Fail(std::string reason);

  std::string url_;
  int socket_ = 0;  // emscripten's handle; 0 for none
  State state_ = State::Connecting;
  std::string reason_;
  std::deque<std::vector<std::uint8_t>> inbox_;
  std::vector<std::vector<std::uint8_t>> outbox_;  // sent while connecting
};

// The WebSocket address of `path` ("/play/KX7Q") on the server this page came
// from: ws://HOST:PORT/path, or wss:// when the page came over https.
std::string PageWebSocketUrl(const std::string& path);
