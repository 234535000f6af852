#pragma once
// A machine's side of an online game, whatever carries its messages: it
// greets the relay, follows the lobby, plays each match with rollback
// (RollbackMatch), sends its players' inputs and its state hashes, and keeps
// its clock in step with the relay's. The shell feeds it the messages its
// link receives and sends what it gives out; tests feed it a scripted link.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "match/computer_player.h"
#include "match/match.h"
#include "net/client/rollback_match.h"
#include "net/wire/protocol.h"

namespace net {

struct ClientOptions {
  Role As = Role::Player;
  int LocalPlayers = 1;
  Seats HostSeats{};  // the host's own seats (see Hello)
  std::string GameVersion;
  std::uint64_t Fingerprint = 0;
  // How many ticks this machine's input waits before it acts (0..3).
  int InputDelay = 0;
  // The input it predicts for a computer's seat: the relay's own function
  // (RelayOptions::Computer), so that predictions hold.
  std::function<TPlayerInput(const TMatch&, int, TSeatKind)> Computer = ComputerSeatInput;
};

class NetClient {
 public:
  enum class Phase { Greeting, Lobby, Match, Refused, Desynced };

  NetClient(ClientOptions options, SharedSurface floor);

  // What to send, taken out; the first is the greeting.
  std::vector<std::vector<std::uint8_t>> TakeOutgoing();
  // A message the link received. False when it was malformed (the link
  // should then be closed).
  bool Received(std::span<const std::uint8_t> bytes);

  // One tick of this machine while a match runs: Resolve, then Advance.
  struct TickResult {
    bool Stepped = false;
    TStepEvents Events;  // of the tick played
    int RolledBack = 0;  // ticks played again
  };
  TickResult Tick(const TTickInput& local);
  // Plays the confirmed ticks received (rolling back when a prediction was
  // wrong) and queues the state hashes; returns the ticks played again.
  int Resolve();
  // Plays the next tick, with `local` as this machine's players 1..N, unless
  // the relay is too far behind or the match's end is not yet confirmed.
  TickResult Advance(const TTickInput& local);

  // The host's requests.
  void StartMatch(int players, bool funny);
  void EndMatch();

  Phase Now() const { return Phase_; }
  const std::string& RefusedWhy() const { return Refusal_; }
  std::uint32_t DesyncTick() const { return DesyncTick_; }
  const Welcome& Me() const { return Me_; }
  const Lobby& Table() const { return Lobby_; }
  // The match while one runs (or has just ended, until the next starts).
  RollbackMatch* Match() { return Match_ ? &*Match_ : nullptr; }
  // Set when a match started since the last call.
  bool TakeMatchStarted() { return std::exchange(Started_, false); }

  // The interval until this machine's next tick, in ms: a little more or
  // less than 33 1/3 so that its inputs reach the relay a little before
  // their ticks.
  double NextIntervalMs() const;
  std::int16_t LeadMs() const { return LeadMs_; }

 private:
  void Send(const Message& message) { Outgoing_.push_back(Encode(message)); }
  void Begin(const MatchStart& start);
  void Rejoin(const History& history);

  ClientOptions Options_;
  SharedSurface Floor_;
  Phase Phase_ = Phase::Greeting;
  std::vector<std::vector<std::uint8_t>> Outgoing_;
  Welcome Me_;
  Lobby Lobby_;
  std::string Refusal_;
  std::uint32_t DesyncTick_ = 0;
  std::optional<RollbackMatch> Match_;
  bool Started_ = false;
  std::int16_t LeadMs_ = 0;
  bool HeardLead_ = false;
  // This machine's input, waiting out the input delay.
  std::vector<TTickInput> Delayed_;
  // Ticks to wait before the match's first: the relay starts it a little
  // after it says so, and a machine starts it a little before the relay.
  int StartIn_ = 0;
};

}  // namespace net
