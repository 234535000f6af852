#pragma once
// Starting an online game from the options: hosting one (the relay in this
// process, serving the page and the players on a port), or joining or
// watching one at an address. Desktop only: the page joins by itself.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "net/relay/relay_host.h"
#include "net/transport/static_site.h"
#include "shell/command_line.h"
#include "shell/game_address.h"
#include "shell/online_session.h"

struct OnlineStart {
  std::unique_ptr<net::RelayHost> Relay;  // hosting only; goes after the session
  std::unique_ptr<OnlineSession> Session;
  std::string Share;  // what to tell the others: "192.168.1.5:7777"
};

// The session to hand the form, or none and `error` in words (a port taken,
// an address that is none). A host serves `site` to browsers.
OnlineStart StartOnline(const CommandLine& options, std::uint64_t fingerprint, const SharedSurface& floor,
                        std::span<const StaticFile> site, std::string& error);
