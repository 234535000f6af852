#pragma once
// The messages between the game and the relay, and their binary form: a
// type byte, then the fields, little-endian (docs/netcode.md). Decoding
// trusts nothing: a message that is malformed, too long, or has bytes left
// over is no message, and the relay closes the connection that sent it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "match/seat.h"

namespace net {

// Bumped whenever a message changes; both ends must speak the same.
constexpr std::uint16_t ProtocolVersion = 1;
// No message a player sends is longer; the relay's own may be (History).
constexpr std::size_t MaxClientMessage = 256;
constexpr std::size_t MaxRelayMessage = 64 * 1024;

enum class Role : std::uint8_t { Player = 0, Host = 1, Spectator = 2 };

// Who plays a seat, as everyone is told: nobody yet (Open), a person on the
// host's machine or another (Remote), or a computer.
struct Seat {
  TSeatKind Kind = TSeatKind::Open;
  std::uint8_t Owner = 0;  // which machine plays it: 0 the host, then in order of joining
  bool Connected = true;   // false: a person whose machine went silent
  bool operator==(const Seat&) const = default;
};
using Seats = std::array<Seat, 4>;

// --- From a player's machine to the relay -------------------------------

// The first message: who is joining, and with what.
struct Hello {
  std::uint16_t Protocol = ProtocolVersion;
  std::string GameVersion;
  std::uint64_t Fingerprint = 0;
  Role As = Role::Player;
  std::uint8_t LocalPlayers = 1;  // 1..4; 0 for a spectator
  // The host's own seats: Remote ones are its players', computers stay
  // computers, Open ones wait for others. Ignored from anyone else.
  Seats HostSeats{};
  bool operator==(const Hello&) const = default;
};

// What the sender's players held in match ticks FirstTick, FirstTick + 1,
// ...: per tick, three bits per seat as in a TTickInput (seat n at bits
// 3n..3n+2), of which only the seats in SeatMask count. A machine sends its
// last few ticks each time, so that a message lost or late costs nothing
// while the next one comes in time.
struct Input {
  std::uint32_t FirstTick = 0;
  std::uint8_t SeatMask = 0;
  std::vector<std::uint16_t> Bits;
  bool operator==(const Input&) const = default;
};
constexpr std::size_t MaxInputTicks = 8;

// How many of its last ticks each side sends each time: a machine its
// players' inputs, the relay the confirmed ticks.
constexpr std::size_t RepeatTicks = 4;
static_assert(RepeatTicks <= MaxInputTicks);

// The hash of the sender's confirmed match at a tick, to be compared: the
// relay and every machine hash theirs at every tick that is a multiple of
// StateHashEvery.
constexpr std::int32_t StateHashEvery = 15;
struct StateHash {
  std::uint32_t Tick = 0;
  std::uint64_t Hash = 0;
  bool operator==(const StateHash&) const = default;
};

// The host starts a match of Players players on everyone's screens.
struct StartMatch {
  std::uint8_t Players = 2;
  bool Funny = false;
  bool operator==(const StartMatch&) const = default;
};

// The host's Escape: the match ends for all at the next tick.
struct EndMatch {
  bool operator==(const EndMatch&) const = default;
};

// --- From the relay to the machines -------------------------------------

// The answer to Hello: the seats that are the receiver's, by its local
// player 1..4 (seat index 0..3, or -1 for none), and the relay's tick.
struct Welcome {
  std::array<std::int8_t, 4> YourSeats{-1, -1, -1, -1};
  Role As = Role::Player;
  std::string Room;  // the game's code on a public relay; empty beside a host's game
  bool operator==(const Welcome&) const = default;
};

// Why a machine may not join, in words for its player; the relay closes
// the connection after it.
struct Refused {
  std::string Reason;
  bool operator==(const Refused&) const = default;
};

// Who is here: every seat, and how many watch.
struct Lobby {
  Seats Table{};
  std::uint8_t Spectators = 0;
  bool operator==(const Lobby&) const = default;
};

// A match begins; its tick 1 is the relay's tick `StartTick`, and the relay
// sent this at its tick `SentAt`.
struct MatchStart {
  std::uint32_t StartTick = 0;
  std::uint32_t SentAt = 0;
  std::uint8_t Players = 2;
  bool Funny = false;
  std::uint64_t RandomState = 0;
  Seats Table{};
  bool operator==(const MatchStart&) const = default;
};

// Confirmed ticks FirstTick, FirstTick + 1, ...: every seat's input, as a
// TTickInput's bits, Leave included; the relay repeats the last few each
// time, as the machines do with their inputs. Lead says how many
// milliseconds before its tick the receiver's last input arrived
// (negative: too late).
struct Ticks {
  std::uint32_t FirstTick = 0;
  std::vector<std::uint16_t> Inputs;
  std::int16_t LeadMs = 0;
  bool operator==(const Ticks&) const = default;
};

// A seat changes hands during a match, from tick `Tick` on.
struct SeatChange {
  std::uint32_t Tick = 0;
  std::uint8_t Index = 0;
  Seat Now{};
  bool operator==(const SeatChange&) const = default;
};

// The match so far, for a machine that joins or rejoins during it: a replay
// of every confirmed tick (docs/replay-format.md), from which it plays the
// same match up to now; the ticks after it follow as Ticks.
struct History {
  std::uint32_t StartTick = 0;  // the relay's tick of the match's tick 1
  std::vector<std::uint8_t> Replay;
  bool operator==(const History&) const = default;
};

// The machines disagree about the match at this tick: it stops everywhere.
struct Desync {
  std::uint32_t Tick = 0;
  bool operator==(const Desync&) const = default;
};

using Message = std::variant<Hello, Input, StateHash, StartMatch, EndMatch, Welcome, Refused, Lobby, MatchStart,
                             Ticks, SeatChange, History, Desync>;

std::vector<std::uint8_t> Encode(const Message& message);
// Nothing when the bytes are no well-formed message (or longer than `limit`).
std::optional<Message> Decode(std::span<const std::uint8_t> bytes, std::size_t limit = MaxRelayMessage);

}  // namespace net
