#pragma once
// The game's clock. Time in a match is its tick count, thirty ticks a
// second. A window's timer waits at least TimerIntervalMs between ticks; an
// online game keeps the exact period, 100/3 ms, so that its clock does not
// drift from the relay's.
#include <cstdint>

constexpr int TicksPerSecond = 30;

// The least time between two ticks of the game's timer, in whole ms.
constexpr int TimerIntervalMs = 33;

// The exact period of a tick, in ms: 100/3.
constexpr double TickPeriodMs = 1000.0 / TicksPerSecond;

// The start of tick `tick`, in whole ms from tick 0 (rounded down).
constexpr std::uint32_t TicksToMs(std::uint32_t tick) {
  return std::uint32_t(std::uint64_t(tick) * 1000 / TicksPerSecond);
}
