#pragma once
// One online game as the relay holds it: who is connected and in which
// seat, the lobby, and the match. The relay owns the clock: thirty times a
// second it confirms every seat's input for the next match tick (a player's
// own, the last one it sent when the new one is late, a computer's), steps
// its own copy of the match with them, and sends the confirmed tick to every
// machine. It compares the machines' state hashes with its own, gives a
// silent player's seat to a computer, and gives it back when they return.
//
// It knows no socket: the server calls Opened, Received, Closed and Tick on
// its thread, and the game answers through a RelayOutput.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/tick.h"
#include "match/computer_player.h"
#include "match/match.h"
#include "net/transport/connection_id.h"
#include "net/wire/protocol.h"
#include "replay/replay_recorder.h"

namespace net {

class RelayOutput {
 public:
  virtual ~RelayOutput() = default;
  virtual void Send(ConnectionId to, std::vector<std::uint8_t> message) = 0;
  virtual void Close(ConnectionId who, const std::string& reason) = 0;
};

struct RelayOptions {
  std::string Room;  // the game's code on a public relay
  std::string GameVersion;
  std::uint64_t Fingerprint = 0;
  int MaxPeople = 16;          // players and spectators together
  std::uint32_t SilentMs = 3000;  // a player silent this long counts as gone
  std::uint32_t StartLeadTicks = 10;  // a match starts this long after the host asks
  // A seed for each match's generator; the relay draws it from its clock.
  std::function<std::uint64_t()> NewSeed;
  // A computer's input for seat `index` from the match as it stands: the
  // computer player's own unless a test stands in for it.
  std::function<TPlayerInput(const TMatch&, int index, TSeatKind level)> Computer = ComputerSeatInput;
};

// What happened in the game, for the relay's log.
enum class RelayEvent { Started, Ended, Desynced, HostLeft };

class RelayGame {
 public:
  RelayGame(RelayOptions options, RelayOutput& out, SharedSurface floor);

  void Opened(ConnectionId id, std::uint32_t nowMs);
  void Received(ConnectionId id, std::span<const std::uint8_t> bytes, std::uint32_t nowMs);
  void Closed(ConnectionId id, std::uint32_t nowMs);
  // Runs every relay tick due by nowMs.
  void Tick(std::uint32_t nowMs);
  // When the next tick is due; NoTick before anyone came (the clock starts then).
  std::uint32_t NextTickMs() const;
  static constexpr std::uint32_t NoTick = 0xFFFFFFFF;

  std::function<void(RelayEvent, const std::string&)> OnEvent;

  bool InMatch() const { return Match_.has_value(); }
  // Whether anyone has been heard from since `sinceMs` (or a match runs).
  bool BusySince(std::uint32_t sinceMs) const;
  int People() const { return int(Peers_.size()); }
  bool HasHost() const { return Host_.has_value(); }
  const Seats& Table() const { return Table_; }
  std::uint32_t RelayTick() const { return Tick_; }
  // The match as the relay confirmed it (tests).
  const std::optional<TMatch>& Match() const { return Match_; }

 private:
  struct Peer {
    bool Greeted = false;
    Role As = Role::Player;
    std::uint8_t Owner = 0;
    std::uint32_t LastHeardMs = 0;
    std::int16_t LeadMs = 0;
    bool Gone = false;  // silent too long: its seats went to computers
  };

  void Greet(ConnectionId id, Peer& peer, const Hello& hello);
  void Refuse(ConnectionId id, const std::string& reason);
  void Drop(ConnectionId id, const std::string& reason);
  void Returned(ConnectionId id, Peer& peer);
  void TakeInput(ConnectionId id, const Peer& peer, const Input& input, std::uint32_t nowMs);
  void CheckHash(ConnectionId id, const StateHash& hash);
  void StartTheMatch(const StartMatch& start);
  void ConfirmTick(std::uint32_t nowMs);
  // A seat whose person went away plays on as a computer; back when they return.
  void SeatLost(int seat);
  void Broadcast(const Message& message);
  void SendLobby();
  void EndTheMatch();
  std::uint32_t TickMs(std::uint32_t tick) const { return StartMs_ + TicksToMs(tick); }

  RelayOptions Options_;
  RelayOutput& Out_;
  SharedSurface Floor_;
  std::map<ConnectionId, Peer> Peers_;
  std::optional<ConnectionId> Host_;
  std::uint8_t NextOwner_ = 1;
  Seats Table_{};
  // Which connection and local player plays each seat.
  std::array<std::optional<ConnectionId>, 4> SeatPeer_{};

  bool Started_ = false;  // the clock runs from the first connection
  std::uint32_t StartMs_ = 0;
  std::uint32_t Tick_ = 0;

  std::optional<TMatch> Match_;
  std::uint32_t MatchStartTick_ = 0;  // the relay tick of match tick 1
  bool EndAsked_ = false;
  std::array<std::map<std::uint32_t, TPlayerInput>, 4> Pending_;  // early inputs by match tick
  std::array<TPlayerInput, 4> Held_{};
  ReplayRecorder Recorder_;
  std::map<std::uint32_t, std::uint64_t> Hashes_;  // of recent confirmed ticks
  std::vector<std::uint16_t> Recent_;  // the last confirmed ticks' inputs
};

}  // namespace net
