#pragma once
// Starting an online game from the options: hosting one (the relay in this
// process, serving the page and the players on a port), or joining or
// watching one at an address. Desktop only: the page joins by itself.
#include <cstdint>
#include <memory>
#include <string>

#include "net/relay_host.h"
#include "shell/command_line.h"
#include "shell/online_session.h"

struct OnlineStart {
  std::unique_ptr<net::RelayHost> Relay;  // hosting only; goes after the session
  std::unique_ptr<OnlineSession> Session;
  std::string Share;  // what to tell the others: "192.168.1.5:7777"
};

// Whether the options ask for an online game at all.
bool WantsOnline(const CommandLine& options);

// The session to hand the form, or none and `error` in words (a port taken,
// an address that is none).
OnlineStart StartOnline(const CommandLine& options, std::uint64_t fingerprint, const SharedSurface& floor,
                        std::string& error);

// "HOST[:PORT][/CODE]" as the player types it, as the WebSocket address of
// its game: ws://HOST:PORT/play, or /play/CODE on a public relay. Empty
// when it is no address.
std::string GameUrl(const std::string& address, int defaultPort);
