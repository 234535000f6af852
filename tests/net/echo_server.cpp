// A WebSocket echo server on 127.0.0.1, for the browser link's test: prints
// its port, echoes every message, and closes a connection that sends
// "close:REASON" with that reason. Ends when its standard input closes, or
// after a minute at most.
#include <poll.h>

#include <cstdio>
#include <string_view>

#include "net/transport/ws_server.h"

namespace {

class Echo : public ServerHandler {
 public:
  WsServer* server = nullptr;
  void Opened(net::ConnectionId, const ConnectionInfo&) override {}
  void Received(net::ConnectionId id, std::span<const std::uint8_t> message) override {
    const std::string_view text(reinterpret_cast<const char*>(message.data()), message.size());
    if (text.starts_with("close:"))
      server->Close(id, text.substr(6));
    else
      server->Send(id, message);
  }
  void Closed(net::ConnectionId) override {}
};

}  // namespace

int main() {
  Echo echo;
  ServerOptions options;
  options.address = "127.0.0.1";
  WsServer server(echo, {}, options);
  echo.server = &server;
  server.Start();
  std::printf("%u\n", unsigned(server.Port()));
  std::fflush(stdout);
  pollfd input{0, POLLIN, 0};
  ::poll(&input, 1, 60000);
  server.Stop();
  return 0;
}
