#pragma once
// Who plays each seat of a match on this machine: a person (on the
// keyboard, or on a controller) or the computer, at a level. One small
// value that the shell reads when it builds a tick's input; the command
// line sets it for a run.
#include <array>
#include <optional>

#include "match/seat.h"

struct TSeats {
  // Seat n at n - 1. A keyboard seat reads the keys and any controller
  // seated there, as ever; so does a controller's.
  std::array<TSeatKind, 4> Seat{TSeatKind::Keyboard, TSeatKind::Keyboard, TSeatKind::Keyboard, TSeatKind::Keyboard};

  // Seat n's computer level; nothing when a person plays it.
  std::optional<TComputerLevel> Computer(int n) const { return ComputerLevelOf(Seat[std::size_t(n - 1)]); }
  bool operator==(const TSeats&) const = default;
};
