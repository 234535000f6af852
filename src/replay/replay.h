#pragma once
// A replay: everything needed to play a match again exactly, and to check
// that it was: how it started, every tick's input, the state's hash every 30
// ticks, and how it ended. Encoded as a small versioned binary file
// (docs/replay-format.md); decoding never trusts its bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "match/match.h"
#include "match/seat.h"

struct TReplay {
  static constexpr std::uint16_t FormatVersion = 1;
  // A state hash after every tick that leaves FrameCount a multiple of this.
  static constexpr int HashInterval = 30;

  std::string GameVersion;           // the version that recorded it
  std::uint64_t Fingerprint = 0;     // of the simulation it ran on
  std::uint64_t RandomState = 0;     // the match's generator at its start
  std::int32_t PlayerCount = 1;
  bool FunnyMode = false;
  // Who played each seat; remembered for the viewer's sake, never needed to play.
  std::array<TSeatKind, 4> Seats{TSeatKind::Keyboard, TSeatKind::Keyboard, TSeatKind::Keyboard,
                                 TSeatKind::Keyboard};
  // The record a one-player match showed in its status bar (Windows-1252).
  std::string RecordLine;
  // Tick t's input at index t - 1. A Leave can only be the last one.
  std::vector<TTickInput> Inputs;
  std::vector<std::uint64_t> Hashes;
  // How it ended: the census and winner of the floor at its end.
  TMatchEnd Ended = TMatchEnd::FullTime;
  std::array<std::int32_t, 4> Census{};
  std::int32_t WinnerIndex = 0;

  bool operator==(const TReplay&) const = default;
};

std::vector<std::uint8_t> EncodeReplay(const TReplay& replay);

struct TReplayRead {
  std::optional<TReplay> Replay;
  std::string Error;  // one line, for a player: why the bytes are no replay
};
// Reads at most MaxReplayBytes; anything malformed gives an error, never a
// crash or an allocation larger than the file justifies.
TReplayRead DecodeReplay(std::span<const std::uint8_t> bytes);
constexpr std::size_t MaxReplayBytes = 4 << 20;
