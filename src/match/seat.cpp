#include "match/seat.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 3> kLevelNames = {"easy", "normal", "hard"};

}  // namespace

std::string_view SeatKindName(TSeatKind kind) {
  switch (kind) {
    case TSeatKind::Keyboard: return "keyboard";
    case TSeatKind::Controller: return "controller";
    case TSeatKind::ComputerEasy: return "computer-easy";
    case TSeatKind::ComputerNormal: return "computer-normal";
    case TSeatKind::ComputerHard: return "computer-hard";
    case TSeatKind::Remote: return "network";
    case TSeatKind::Open: break;
  }
  return "empty";
}

std::string_view ComputerLevelName(TComputerLevel level) { return kLevelNames[std::size_t(level)]; }

std::optional<TComputerLevel> ParseComputerLevel(std::string_view name) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i)
    if (name == kLevelNames[i]) return TComputerLevel(i);
  return std::nullopt;
}
