#pragma once
// Who plays a seat: nobody, a person (at the keys, with a controller, or
// online), or the computer at a level. One vocabulary for the menu's
// choice, the online game's table and the replay file; each format writes
// it in bytes of its own.
#include <cstdint>
#include <optional>
#include <string_view>

enum class TComputerLevel : std::uint8_t { Easy, Normal, Hard };

enum class TSeatKind : std::uint8_t {
  // Nobody: a seat outside the match, or online one that a player who
  // joins may take.
  Open,
  // A person at the keys (and any controller seated there), or with a
  // controller.
  Keyboard,
  Controller,
  // A person in an online game, on whichever machine.
  Remote,
  ComputerEasy,
  ComputerNormal,
  ComputerHard,
};

inline bool IsComputer(TSeatKind kind) { return kind >= TSeatKind::ComputerEasy; }
inline bool IsPerson(TSeatKind kind) { return kind != TSeatKind::Open && !IsComputer(kind); }

// A computer's seat's level; nothing for anyone else's.
inline std::optional<TComputerLevel> ComputerLevelOf(TSeatKind kind) {
  if (!IsComputer(kind)) return std::nullopt;
  return TComputerLevel(int(kind) - int(TSeatKind::ComputerEasy));
}
inline TSeatKind ComputerSeat(TComputerLevel level) {
  return TSeatKind(int(TSeatKind::ComputerEasy) + int(level));
}

// A seat's name as settings write it: "keyboard", "controller",
// "computer-easy", "computer-normal", "computer-hard", and "network" and
// "empty" for the others.
std::string_view SeatKindName(TSeatKind kind);

// A level's name as options write it: "easy", "normal" or "hard".
std::string_view ComputerLevelName(TComputerLevel level);
// The level a name stands for; nothing for any other text.
std::optional<TComputerLevel> ParseComputerLevel(std::string_view name);
