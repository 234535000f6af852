#pragma once
// Who plays each seat: a person (on the keyboard, or on a controller) or the
// computer, at a level. One small value that the shell reads when it builds
// a tick's input; the command line sets it for a run.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "match/computer_player.h"

enum class TSeatControl : std::uint8_t {
  // A person: both read the keys and any controller seated there, as ever.
  Keyboard,
  Controller,
  // The computer plays the seat, at Level.
  Computer,
};

struct TSeat {
  TSeatControl Control = TSeatControl::Keyboard;
  TComputerLevel Level = TComputerLevel::Normal;  // a computer's
  bool operator==(const TSeat&) const = default;
};

struct TSeats {
  std::array<TSeat, 4> Seat{};  // seat n at n - 1

  // Seat n's computer level; nothing when a person plays it.
  std::optional<TComputerLevel> Computer(int n) const {
    const TSeat& seat = Seat[std::size_t(n - 1)];
    if (seat.Control != TSeatControl::Computer) return std::nullopt;
    return seat.Level;
  }
  bool operator==(const TSeats&) const = default;
};

// A level's name as options write it: "easy", "normal" or "hard".
std::string_view ComputerLevelName(TComputerLevel level);
// The level a name stands for; nothing for any other text.
std::optional<TComputerLevel> ParseComputerLevel(std::string_view name);
