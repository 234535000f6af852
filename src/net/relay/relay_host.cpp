#include "net/relay/relay_host.h"

namespace net {

RelayHost::RelayHost(RelayOptions options, SharedSurface floor) : Game_(std::move(options), *this, std::move(floor)) {}

void RelayHost::Start(std::span<const StaticFile> site, ServerOptions options) {
  Server_ = std::make_unique<WsServer>(*this, site, std::move(options));
  Server_->Start();
}

std::unique_ptr<Link> RelayHost::AttachHost() { return Server_->AttachLocal("/play"); }

void RelayHost::Stop() {
  if (Server_) Server_->Stop();
}

void RelayHost::Opened(ConnectionId id, const ConnectionInfo&) { Game_.Opened(id, Ms(Clock::now())); }
void RelayHost::Received(ConnectionId id, std::span<const std::uint8_t> message) {
  Game_.Received(id, message, Ms(Clock::now()));
}
void RelayHost::Closed(ConnectionId id) { Game_.Closed(id, Ms(Clock::now())); }

ServerHandler::Clock::time_point RelayHost::NextTick() {
  const std::uint32_t next = Game_.NextTickMs();
  return next == RelayGame::NoTick ? Clock::time_point::max() : Epoch_ + std::chrono::milliseconds(next);
}
void RelayHost::Tick(Clock::time_point now) { Game_.Tick(Ms(now)); }

void RelayHost::Send(ConnectionId to, std::vector<std::uint8_t> message) { Server_->Send(to, message); }
void RelayHost::Close(ConnectionId who, const std::string& reason) { Server_->Close(who, reason); }

}  // namespace net
