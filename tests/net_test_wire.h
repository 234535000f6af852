#pragma once
// A simulated network for the netcode's tests: an online game of a relay
// and several machines on a virtual clock, every message between them
// delayed as a seeded link would delay it (with jitter, late arrivals that
// hold back the rest, or, for a link that keeps no order, loss and
// reordering). Nothing here touches a socket.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "net/client/net_client.h"
#include "net/relay/relay_game.h"

struct LinkShape {
  int DelayMs = 0;
  int JitterMs = 0;
  double LateShare = 0;  // arrive 200-400 ms later still, holding back the rest
  // Never arrive: of the messages the netcode repeats (inputs and confirmed
  // ticks), as a link that keeps no order would lose them.
  double LossShare = 0;
  bool KeepsOrder = true;
};

// One direction of a link.
class Wire {
 public:
  Wire(LinkShape shape, std::uint32_t seed) : Shape_(shape), Random_(seed) {}

  void Push(std::uint32_t nowMs, std::vector<std::uint8_t> bytes) {
    const bool repeated = !bytes.empty() && (bytes[0] == 2 || bytes[0] == 24);  // Input, Ticks
    if (repeated && Shape_.LossShare > 0 && Chance() < Shape_.LossShare) return;
    int delay = Shape_.DelayMs;
    if (Shape_.JitterMs > 0) delay += int(Random_() % std::uint32_t(2 * Shape_.JitterMs + 1)) - Shape_.JitterMs;
    if (Shape_.LateShare > 0 && Chance() < Shape_.LateShare) delay += 200 + int(Random_() % 201);
    std::uint32_t at = nowMs + std::uint32_t(std::max(delay, 0));
    if (Shape_.KeepsOrder) at = std::max(at, Last_);
    Last_ = at;
    Queue_.emplace(std::make_pair(at, Seq_++), std::move(bytes));
  }
  bool Pop(std::uint32_t nowMs, std::vector<std::uint8_t>& bytes) {
    if (Queue_.empty() || Queue_.begin()->first.first > nowMs) return false;
    bytes = std::move(Queue_.begin()->second);
    Queue_.erase(Queue_.begin());
    return true;
  }
  std::size_t BytesCarried = 0;

 private:
  double Chance() { return double(Random_() % 1000000) / 1e6; }
  LinkShape Shape_;
  std::mt19937 Random_;
  std::map<std::pair<std::uint32_t, std::uint64_t>, std::vector<std::uint8_t>> Queue_;
  std::uint32_t Last_ = 0;
  std::uint64_t Seq_ = 0;
};

// The relay and its machines on one virtual clock.
class SimulatedGame : public net::RelayOutput {
 public:
  SimulatedGame(const SharedSurface& floor, net::RelayOptions options) : Relay_(std::move(options), *this, floor) {}

  struct Machine {
    std::unique_ptr<net::NetClient> Client;
    std::unique_ptr<Wire> Up, Down;
    net::ConnectionId Id = 0;
    bool Open = true;
    double NextTickMs = 0;
    std::size_t BytesUp = 0, BytesDown = 0;
  };

  // Connects a machine over a link of that shape; returns its index.
  int Connect(net::ClientOptions options, const SharedSurface& floor, LinkShape shape, std::uint32_t seed) {
    Machine m;
    m.Client = std::make_unique<net::NetClient>(std::move(options), floor);
    m.Up = std::make_unique<Wire>(shape, seed * 2 + 1);
    m.Down = std::make_unique<Wire>(shape, seed * 2 + 2);
    m.Id = NextId_++;
    m.NextTickMs = Now;
    Machines.push_back(std::move(m));
    Relay_.Opened(Machines.back().Id, Now);
    return int(Machines.size()) - 1;
  }
  void Disconnect(int index) {
    Machines[std::size_t(index)].Open = false;
    Relay_.Closed(Machines[std::size_t(index)].Id, Now);
  }

  // RelayOutput
  void Send(net::ConnectionId to, std::vector<std::uint8_t> message) override {
    for (Machine& m : Machines)
      if (m.Id == to && m.Open) {
        m.BytesDown += message.size() + 2;  // with a WebSocket frame's header
        m.Down->Push(Now, std::move(message));
      }
  }
  void Close(net::ConnectionId who, const std::string&) override {
    for (Machine& m : Machines)
      if (m.Id == who) m.Open = false;
  }

  // Runs the clock one millisecond: messages due arrive, the relay and the
  // machines tick when due. `input(machine, tick)` gives a machine's players.
  template <typename InputFor>
  void Step(InputFor&& input) {
    ++Now;
    for (Machine& m : Machines) {
      if (!m.Open) continue;
      for (auto& bytes : m.Client->TakeOutgoing()) {
        m.BytesUp += bytes.size() + 6;  // a client's frames are masked
        m.Up->Push(Now, std::move(bytes));
      }
      std::vector<std::uint8_t> bytes;
      while (m.Up->Pop(Now, bytes)) Relay_.Received(m.Id, bytes, Now);
      while (m.Down->Pop(Now, bytes)) m.Client->Received(bytes);
    }
    Relay_.Tick(Now);
    for (std::size_t i = 0; i < Machines.size(); ++i) {
      Machine& m = Machines[i];
      if (!m.Open || double(Now) < m.NextTickMs) continue;
      const net::NetClient::TickResult r = m.Client->Tick(input(int(i), m.Client->Match()));
      MaxRollback = std::max(MaxRollback, r.RolledBack);
      m.NextTickMs += m.Client->NextIntervalMs();
    }
  }

  net::RelayGame& Relay() { return Relay_; }
  std::vector<Machine> Machines;
  std::uint32_t Now = 1000;
  int MaxRollback = 0;

 private:
  net::RelayGame Relay_;
  net::ConnectionId NextId_ = 1;
};
