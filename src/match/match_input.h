#pragma once
// One tick's input to a match, as data: what every player holds, and the
// command that acts between ticks. The shell builds it from the keys and
// controllers; a replay, a computer player or the network may give it too.
#include <array>
#include <cstdint>

struct TPlayerInput {
  bool Forward = false;
  bool Left = false;
  bool Right = false;

  // Three bits: forward 1, left 2, right 4.
  std::uint8_t Bits() const { return std::uint8_t((Forward ? 1 : 0) | (Left ? 2 : 0) | (Right ? 4 : 0)); }
  static TPlayerInput FromBits(unsigned bits) { return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }
  bool operator==(const TPlayerInput&) const = default;
};

struct TTickInput {
  // Players 1..4 at index 0..3; seats not in the match are ignored.
  std::array<TPlayerInput, 4> Players{};
  // Escape: the match ends before this tick runs (cut short, or at full
  // time when its time is already up).
  bool Leave = false;

  // Twelve bits of players (player n at bits 3(n-1)..3(n-1)+2), then Leave.
  std::uint16_t Bits() const {
    std::uint16_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = std::uint16_t(bits | Players[std::size_t(i)].Bits() << (3 * i));
    return std::uint16_t(bits | (Leave ? 1u << 12 : 0u));
  }
  static TTickInput FromBits(unsigned bits) {
    TTickInput in;
    for (int i = 0; i < 4; ++i) in.Players[std::size_t(i)] = TPlayerInput::FromBits(bits >> (3 * i));
    in.Leave = (bits >> 12 & 1) != 0;
    return in;
  }
  bool operator==(const TTickInput&) const = default;
};
