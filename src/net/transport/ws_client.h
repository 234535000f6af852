#pragma once
// The desktop's link to a host or a relay: a WebSocket client on a thread of
// its own (Boost.Beast), so that the game's thread never waits on the network.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link.h"

struct WsUrl {
  std::string host;  // "example.org", "127.0.0.1", "::1" (no brackets)
  std::uint16_t port = 80;
  std::string target = "/";  // "/play/KX7Q"
};

// ws://HOST[:PORT][/PATH], with IPv6 literals in brackets (ws://[::1]:5000/play).
std::optional<WsUrl> ParseWsUrl(std::string_view url);

struct WsClientOptions {
  // Finding the host, connecting and the WebSocket handshake, together.
  std::chrono::milliseconds connect_timeout{10000};
  // A server silent for half of this is pinged, and given up when silent for
  // all of it.
  std::chrono::milliseconds idle_timeout{20000};
  // Larger messages from the server close the link.
  std::size_t max_message_bytes = 16 << 20;
};

// Connecting at first; Open once the server took us; Closed with the reason in
// words when connecting fails (refused, unreachable, timed out), when the
// server closes (its own reason), or when the connection is lost.
std::unique_ptr<Link> ConnectWebSocket(std::string_view url, WsClientOptions options = {});
