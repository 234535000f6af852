#pragma once
// The shell's side of an online game: the link to the relay (or to the
// host's own relay in this process) and this machine's NetClient, with the
// messages pumped between them once a tick and as keys come.
#include <memory>
#include <string>

#include "net/client/net_client.h"
#include "platform/link.h"

class OnlineSession {
 public:
  // `where` names the game for the player: "192.168.1.5:7777", say.
  OnlineSession(std::unique_ptr<Link> link, net::ClientOptions options, SharedSurface floor, std::string where);

  // Moves every message waiting each way. A malformed message from the relay
  // closes the link.
  void Pump();

  net::NetClient& Client() { return Client_; }
  const net::NetClient& Client() const { return Client_; }
  net::Role As() const { return As_; }
  const std::string& Where() const { return Where_; }
  void SetWhere(std::string where) { Where_ = std::move(where); }
  // Whether the link to the relay is gone, and why, for the player.
  bool Lost() const { return Link_->Status() == Link::State::Closed; }
  std::string LostWhy() const;
  void Leave() { Link_->Close("left the game"); }

 private:
  std::unique_ptr<Link> Link_;
  net::Role As_;
  net::NetClient Client_;
  std::string Where_;
};
