#pragma once
// A public relay's rooms (RelayRooms) behind the WebSocket server, on the
// server's thread, with the rooms' clock in milliseconds from the server's
// steady clock. The standalone relay program is this and its options.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "net/relay/relay_rooms.h"
#include "net/transport/ws_server.h"

namespace net {

class RoomsHost : public ServerHandler, public RelayOutput {
 public:
  RoomsHost(RoomsOptions options, SharedSurface floor, std::function<std::uint64_t()> random);

  // Starts serving `site` and the players; throws std::runtime_error in
  // words when it cannot listen.
  void Start(std::span<const StaticFile> site, ServerOptions options);
  std::uint16_t Port() const { return Server_->Port(); }
  void Stop();

  // --- From any thread ---
  // Takes no new game from now on, telling whoever asks for one `why`; games
  // that play no match are closed at once with it, the others when their
  // match ends.
  void Drain(std::string why);
  // Games still open; updated on the server's thread after every event.
  std::size_t Games() const { return Games_.load(); }
  // Closes every game that is left, telling everyone why.
  void CloseAll(std::string why);

  // One line per game created, started, ended or dropped (server's thread).
  std::function<void(RoomsLog, const std::string& room, const std::string& detail)> Log;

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
  void Settle();

  RelayRooms Rooms_;
  Clock::time_point Epoch_ = Clock::now();
  std::atomic<std::size_t> Games_{0};
  std::unique_ptr<WsServer> Server_;
};

}  // namespace net
