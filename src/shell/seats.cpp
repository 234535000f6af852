#include "shell/seats.h"

namespace {

constexpr std::array<std::string_view, 3> kLevelNames = {"easy", "normal", "hard"};

}  // namespace

std::string_view ComputerLevelName(TComputerLevel level) { return kLevelNames[std::size_t(level)]; }

std::optional<TComputerLevel> ParseComputerLevel(std::string_view name) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i)
    if (name == kLevelNames[i]) return TComputerLevel(i);
  return std::nullopt;
}
