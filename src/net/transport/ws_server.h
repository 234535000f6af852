#pragma once
// One port that serves the page (HTTP, from memory) and the players
// (WebSocket, binary messages, on paths under /play), on a thread of its own.
// The game logic above it is a handler that the server calls on that thread,
// so the logic needs no locks: it sees connections open, messages arrive and
// connections close, and it is ticked at the times it asks for.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "net/transport/connection_id.h"
#include "net/transport/static_site.h"
#include "platform/link.h"

struct ConnectionInfo {
  std::string remote_address;  // "203.0.113.7", "2001:db8::1"; "local" for an attached link
  std::string path;            // the request target: "/play/KX7Q"
  bool local = false;          // attached in process (AttachLocal)
};

// Every call comes on the server's thread, one at a time.
class ServerHandler {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~ServerHandler() = default;
  virtual void Opened(net::ConnectionId id, const ConnectionInfo& info) = 0;
  // The message is only valid during the call.
  virtual void Received(net::ConnectionId id, std::span<const std::uint8_t> message) = 0;
  // Once for every opened connection, whoever closed it.
  virtual void Closed(net::ConnectionId id) = 0;
  // When Tick is wanted next; asked again after every call into the handler.
  virtual Clock::time_point NextTick() { return Clock::time_point::max(); }
  virtual void Tick(Clock::time_point /*now*/) {}
};

struct ServerOptions {
  std::string address = "0.0.0.0";  // "::" takes IPv4 and IPv6 alike
  std::uint16_t port = 0;            // 0: any free port (see WsServer::Port)
  // Larger messages from a client close that connection (WebSocket code 1009).
  std::size_t max_message_bytes = 4096;
  // A token bucket per connection: a client that sends faster than this for
  // longer than the burst is closed.
  double messages_per_second = 200;
  double message_burst = 200;
  // Connections of any kind (page downloads and players), in all and from one
  // address (IPv6: one /64). Past these, a player is told why and closed, a
  // page request gets 503; far past them the socket is dropped unread.
  std::size_t max_connections = 10000;
  std::size_t max_connections_per_address = 64;
  std::size_t max_http_request_bytes = 8192;
  // A request, a WebSocket handshake or a closing handshake must finish in
  // this time; an idle page connection is closed after it.
  std::chrono::milliseconds handshake_timeout{10000};
  // A player silent for half of this is pinged, and closed when silent for
  // all of it (browsers answer pings by themselves). Checked every quarter of
  // it.
  std::chrono::milliseconds idle_timeout{20000};
  // Outgoing bytes waiting for a client that does not read; past this the
  // connection is dropped.
  std::size_t max_send_queue_bytes = 4 << 20;
  // Adjusts index.html before it is served (a marker for the page); given
  // the file and the request target ("/", "/?room=KX7Q").
  std::function<std::string(std::string_view html, std::string_view target)> adjust_index;
};

class WsServer {
 public:
  // The handler and the site must outlive the server.
  WsServer(ServerHandler& handler, std::span<const StaticFile> site, ServerOptions options = {});
  ~WsServer();  // Stop()
  WsServer(const WsServer&) = delete;
  WsServer& operator=(const WsServer&) = delete;

  // Binds and starts the thread; throws std::runtime_error in words
  // ("cannot listen on 0.0.0.0:5000: Address already in use").
  void Start();
  // The bound port, once started.
  std::uint16_t Port() const;
  // Closes every connection (telling players the server is shutting down),
  // calls Closed for each, and joins the thread. No handler call comes after.
  // Not from the server's thread.
  void Stop();

  // --- From any thread ---
  // Runs fn on the server's thread (dropped once stopped).
  void Post(std::function<void()> fn);
  // Joins an in-process game as a connection the handler sees like any other
  // (info.local); returns the game's end. Closed at once if the server is not
  // running.
  std::unique_ptr<Link> AttachLocal(std::string path);
  // New players are told `reason` and closed (WebSocket code 1013) while it is
  // not empty; players already connected and page requests go on.
  void RefuseNewConnections(std::string reason);

  // Meant for the server's thread (the handler, a posted function); from any
  // other they are posted, the message copied. Unknown or closed ids are
  // ignored.
  // Messages a turn of the server's loop gives one connection leave in one
  // write at the end of that turn.
  void Send(net::ConnectionId id, std::span<const std::uint8_t> message);
  // Closes after the messages already sent; the client reads `reason`
  // (at most 123 bytes).
  void Close(net::ConnectionId id, std::string_view reason);

  struct Impl;  // ws_server.cpp's own

 private:
  std::unique_ptr<Impl> impl_;
};
