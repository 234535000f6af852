#pragma once
// The key binding table of the four players and of the menu: the form's
// stored table and the slots start-up writes over it.
#include <array>
#include <cstdint>

#include "platform/dx_input.h"

// Action states the game reads.
enum : int {
  isUp = 0, isDown = 1, isLeft = 2, isRight = 3,
  isSelect = 16,  // button 13: select on the menu, credits and results screens
};
// Player n (1..4) reads 3n+1 forward, 3n+2 turn left, 3n+3 turn right.
constexpr int ForwardState(int player) { return 3 * player + 1; }
constexpr int TurnLeftState(int player) { return 3 * player + 2; }
constexpr int TurnRightState(int player) { return 3 * player + 3; }

// The form's stored table, 432 bytes as the input component loads it.
const std::array<std::uint8_t, TDXInput::AssignsBytes>& StoredKeyAssigns();
// Writes start-up's slots over the stored table.
void CompleteKeyBindings(TDXInput& input);
