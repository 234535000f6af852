#pragma once
// The relay beside a host's game: one RelayGame behind the WebSocket
// server, on the server's thread, with the relay's clock in milliseconds
// from the server's steady clock.
#include <chrono>
#include <memory>
#include <string>

#include "net/relay/relay_game.h"
#include "net/transport/ws_server.h"

namespace net {

class RelayHost : public ServerHandler, public RelayOutput {
 public:
  RelayHost(RelayOptions options, SharedSurface floor);

  // Starts serving `site` and the players on the options' port; throws
  // std::runtime_error in words when it cannot listen.
  void Start(std::span<const StaticFile> site, ServerOptions options);
  std::uint16_t Port() const { return Server_->Port(); }
  // The host's own game: a link into the relay that it sees like any other.
  std::unique_ptr<Link> AttachHost();
  void Stop();

  // ServerHandler, on the server's thread.
  void Opened(ConnectionId id, const ConnectionInfo& info) override;
  void Received(ConnectionId id, std::span<const std::uint8_t> message) override;
  void Closed(ConnectionId id) override;
  Clock::time_point NextTick() override;
  void Tick(Clock::time_point now) override;

  // RelayOutput, on the server's thread.
  void Send(ConnectionId to, std::vector<std::uint8_t> message) override;
  void Close(ConnectionId who, const std::string& reason) override;

 private:
  std::uint32_t Ms(Clock::time_point t) const {
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(t - Epoch_).count());
  }

  RelayGame Game_;
  Clock::time_point Epoch_ = Clock::now();
  std::unique_ptr<WsServer> Server_;
};

}  // namespace net
