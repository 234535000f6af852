#include "net/relay/rooms_host.h"

namespace net {

RoomsHost::RoomsHost(RoomsOptions options, SharedSurface floor, std::function<std::uint64_t()> random)
    : Rooms_(std::move(options), *this, std::move(floor), std::move(random)) {
  Rooms_.Log = [this](RoomsLog what, const std::string& room, const std::string& detail) {
    if (Log) Log(what, room, detail);
  };
}

void RoomsHost::Start(std::span<const StaticFile> site, ServerOptions options) {
  Server_ = std::make_unique<WsServer>(*this, site, std::move(options));
  Server_->Start();
}

void RoomsHost::Stop() {
  if (Server_) Server_->Stop();
}

void RoomsHost::Drain(std::string why) {
  Server_->Post([this, why = std::move(why)] {
    Rooms_.Drain(why);
    Settle();
  });
}

void RoomsHost::CloseAll(std::string why) {
  Server_->Post([this, why = std::move(why)] {
    Rooms_.CloseAll(why);
    Settle();
  });
}

// After every event: a draining relay closes the games whose match is over.
void RoomsHost::Settle() {
  if (Rooms_.Draining()) Rooms_.CloseGamesWithoutMatch();
  Games_ = Rooms_.Games();
}

void RoomsHost::Opened(ConnectionId id, const ConnectionInfo& info) {
  Rooms_.Opened(id, info.path, info.remote_address, Ms(Clock::now()));
  Settle();
}
void RoomsHost::Received(ConnectionId id, std::span<const std::uint8_t> message) {
  Rooms_.Received(id, message, Ms(Clock::now()));
  Settle();
}
void RoomsHost::Closed(ConnectionId id) {
  Rooms_.Closed(id, Ms(Clock::now()));
  Settle();
}

ServerHandler::Clock::time_point RoomsHost::NextTick() { return Epoch_ + std::chrono::milliseconds(Rooms_.NextTickMs()); }
void RoomsHost::Tick(Clock::time_point now) {
  Rooms_.Tick(Ms(now));
  Settle();
}

void RoomsHost::Send(ConnectionId to, std::vector<std::uint8_t> message) { Server_->Send(to, message); }
void RoomsHost::Close(ConnectionId who, const std::string& reason) { Server_->Close(who, reason); }

}  // namespace net
