#include "shell/online_start.h"

#include <cctype>
#include <stdexcept>

#include "net/local_address.h"
#include "net/static_site.h"
#include "net/ws_client.h"

namespace {

bool AllOf(const std::string& text, bool (*ok)(unsigned char)) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!ok(c)) return false;
  return true;
}
bool HostNameChar(unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; }
bool Ipv6Char(unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }
bool Digit(unsigned char c) { return std::isdigit(c); }
bool CodeChar(unsigned char c) { return std::isalnum(c); }

}  // namespace

std::string GameUrl(const std::string& typed, int defaultPort) {
  std::string rest = typed;
  // A link pasted whole: the page's address or the game's own.
  for (const char* scheme : {"http://", "https://", "ws://", "wss://"})
    if (rest.starts_with(scheme)) rest.erase(0, std::string(scheme).size());
  std::string code;
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    code = rest.substr(slash + 1);
    rest.erase(slash);
    if (code.starts_with("play/")) code.erase(0, 5);
    while (!code.empty() && code.back() == '/') code.pop_back();
    if (!code.empty() && (code.size() > 16 || !AllOf(code, CodeChar))) return {};
  }
  std::string host, port;
  if (rest.starts_with("[")) {
    const auto close = rest.find(']');
    if (close == std::string::npos) return {};
    host = rest.substr(1, close - 1);
    if (!AllOf(host, Ipv6Char)) return {};
    const std::string after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return {};
      port = after.substr(1);
    }
    host = "[" + host + "]";
  } else {
    const auto colon = rest.find(':');
    host = rest.substr(0, colon);
    if (colon != std::string::npos) port = rest.substr(colon + 1);
    if (!AllOf(host, HostNameChar)) return {};
  }
  int number = defaultPort;
  if (!port.empty() || rest.ends_with(":")) {
    if (port.size() > 5 || !AllOf(port, Digit)) return {};
    number = std::stoi(port);
    if (number < 1 || number > 65535) return {};
  }
  return "ws://" + host + ":" + std::to_string(number) + "/play" + (code.empty() ? "" : "/" + code);
}

bool WantsOnline(const CommandLine& options) {
  return options.HostPort || !options.Join.empty() || !options.Watch.empty() || !options.Create.empty();
}

OnlineStart StartOnline(const CommandLine& options, std::uint64_t fingerprint, const SharedSurface& floor,
                        std::string& error) {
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
      try {
        start.Relay->Start(EmbeddedSite(), server);
        break;
      } catch (const std::exception& e) {
        if (error.empty()) error = e.what();
        start.Relay.reset();
      }
    }
    if (!start.Relay) return start;
    error.clear();
    client.As = net::Role::Host;
    for (int s = 0; s < options.LocalPlayers; ++s) client.HostSeats[std::size_t(s)].Kind = net::SeatKind::Human;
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
    for (int s = 0; s < options.LocalPlayers; ++s) client.HostSeats[std::size_t(s)].Kind = net::SeatKind::Human;
  // Named as HOST:PORT[/CODE], so that a link made from it reaches the same port.
  const std::size_t play = url.find("/play");
  start.Share = url.substr(5, play - 5) + (url.size() > play + 5 && !creating ? url.substr(play + 5) : "");
  start.Session = std::make_unique<OnlineSession>(ConnectWebSocket(url), client, floor, start.Share);
  return start;
}
