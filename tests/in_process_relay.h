#pragma once
// A relay in the test's own process: links to it carry messages at once,
// and its clock is the test's, moved by hand.
#include <deque>
#include <memory>

#include "net/relay/relay_game.h"
#include "platform/link.h"

class InProcessRelay : public net::RelayOutput {
 public:
  InProcessRelay(net::RelayOptions options, const SharedSurface& floor) : Game(std::move(options), *this, floor) {}

  class RelayLink : public Link {
   public:
    RelayLink(InProcessRelay& relay, net::ConnectionId id) : Relay_(relay), Id_(id) {}
    ~RelayLink() override {
      Close("gone");
      Relay_.Links_[std::size_t(Id_ - 1)] = nullptr;
    }
    State Status() const override { return Closed_ ? State::Closed : State::Open; }
    void Send(std::vector<std::uint8_t> message) override {
      if (!Closed_) Relay_.Game.Received(Id_, message, Relay_.Now);
    }
    bool Receive(std::vector<std::uint8_t>& message) override {
      if (Inbox.empty()) return false;
      message = std::move(Inbox.front());
      Inbox.pop_front();
      return true;
    }
    std::string CloseReason() const override { return Reason; }
    void Close(const std::string& reason) override {
      if (Closed_) return;
      Closed_ = true;
      Reason = reason;
      Relay_.Game.Closed(Id_, Relay_.Now);
    }
    std::deque<std::vector<std::uint8_t>> Inbox;
    std::string Reason;
    bool Closed_ = false;

   private:
    InProcessRelay& Relay_;
    net::ConnectionId Id_;
  };

  // A new connection to the relay; the link stays the caller's.
  std::unique_ptr<Link> Connect() {
    auto link = std::make_unique<RelayLink>(*this, NextId_);
    Links_.push_back(link.get());
    Game.Opened(NextId_++, Now);
    return link;
  }
  void Advance(std::uint32_t ms) {
    Now += ms;
    Game.Tick(Now);
  }

  void Send(net::ConnectionId to, std::vector<std::uint8_t> message) override {
    if (RelayLink* link = Find(to); link && !link->Closed_) link->Inbox.push_back(std::move(message));
  }
  void Close(net::ConnectionId who, const std::string& reason) override {
    if (RelayLink* link = Find(who)) {
      link->Closed_ = true;
      link->Reason = reason;
    }
  }

  net::RelayGame Game;
  std::uint32_t Now = 1000;

 private:
  RelayLink* Find(net::ConnectionId id) {
    return id >= 1 && id <= Links_.size() ? Links_[std::size_t(id - 1)] : nullptr;
  }
  std::vector<RelayLink*> Links_;
  net::ConnectionId NextId_ = 1;
};
