#include "shell/online_start.h"

#include <stdexcept>

#include "net/transport/local_address.h"
#include "net/transport/ws_client.h"

OnlineStart StartOnline(const CommandLine& options, std::uint64_t fingerprint, const SharedSurface& floor,
                        std::span<const StaticFile> site, std::string& error) {
  OnlineStart start;
  net::ClientOptions client;
  client.GameVersion = SMUDGECLASH_VERSION;
  client.Fingerprint = fingerprint;
  client.LocalPlayers = options.LocalPlayers;
  client.InputDelay = options.InputDelay;

  if (options.HostPort) {
    net::RelayOptions relay;
    relay.GameVersion = SMUDGECLASH_VERSION;
    relay.Fingerprint = fingerprint;
    // Both IPv6 and IPv4 where the machine has IPv6, else IPv4 alone.
    for (const char* address : {"::", "0.0.0.0"}) {
      start.Relay = std::make_unique<net::RelayHost>(relay, floor);
      ServerOptions server;
      server.address = address;
      server.port = std::uint16_t(*options.HostPort);
      // The page tells itself it came from a host's game, which it then joins.
      server.adjust_index = [](std::string_view html, std::string_view) { return MarkServedBy(html, "host"); };
      try {
        start.Relay->Start(site, server);
        break;
      } catch (const std::exception& e) {
        if (error.empty()) error = e.what();
        start.Relay.reset();
      }
    }
    if (!start.Relay) return start;
    error.clear();
    client.As = net::Role::Host;
    for (int s = 0; s < options.LocalPlayers; ++s) client.HostSeats[std::size_t(s)].Kind = TSeatKind::Remote;
    start.Share = LocalAddress() + ":" + std::to_string(start.Relay->Port());
    start.Session = std::make_unique<OnlineSession>(start.Relay->AttachHost(), client, floor, start.Share);
    return start;
  }

  const bool creating = !options.Create.empty();
  const bool watching = !options.Watch.empty();
  const std::string& address = creating ? options.Create : watching ? options.Watch : options.Join;
  std::string url = GameUrl(address, DefaultGamePort);
  if (creating && url.ends_with("/play")) {
    url += "/new";  // the relay makes the game and names its room
  } else if (creating) {
    url.clear();
  }
  if (url.empty()) {
    error = "'" + address + "' is no address of a " + (creating ? "relay (RELAY[:PORT])" : "game (HOST[:PORT], or RELAY[:PORT]/CODE)");
    return start;
  }
  client.As = creating ? net::Role::Host : watching ? net::Role::Spectator : net::Role::Player;
  if (creating)
    for (int s = 0; s < options.LocalPlayers; ++s) client.HostSeats[std::size_t(s)].Kind = TSeatKind::Remote;
  // Named as HOST:PORT[/CODE], so that a link made from it reaches the same port.
  start.Share = GameWhere(url);
  start.Session = std::make_unique<OnlineSession>(ConnectWebSocket(url), client, floor, start.Share);
  return start;
}
