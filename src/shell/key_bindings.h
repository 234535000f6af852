#pragma once
// Which keys drive each player: forward, turn left and turn right, each up to
// three keys. The defaults are the game's keys of old; the laptop set moves
// player 3 off the keypad. A key drives one slot only: binding refuses a key
// that another slot holds, and Escape, F, F2 and F11, which the game keeps
// for itself. The menu's keys never change.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/dx_input.h"

enum class TKeyAction : std::uint8_t { Forward, Left, Right };

struct TKeySlot {
  int Player = 1;  // 1..4
  TKeyAction Action = TKeyAction::Forward;
  bool operator==(const TKeySlot&) const = default;
};

// A slot's keys as virtual-key codes, packed at the front; 0 is none.
using TSlotKeys = std::array<int, TDXInput::SlotCount>;

struct TKeyBindings {
  std::array<std::array<TSlotKeys, 3>, 4> Keys{};  // [player - 1][action]

  TSlotKeys& Of(TKeySlot slot) { return Keys[std::size_t(slot.Player - 1)][std::size_t(slot.Action)]; }
  const TSlotKeys& Of(TKeySlot slot) const { return Keys[std::size_t(slot.Player - 1)][std::size_t(slot.Action)]; }
  bool operator==(const TKeyBindings&) const = default;
};

// The keys the game always had: player 1 on the arrows (and Enter), player 2
// on A S Q Z, player 3 on keypad + and - with Enter, player 4 on U J H K.
TKeyBindings DefaultKeyBindings();
// Four players on a keyboard without a keypad (see the README).
TKeyBindings LaptopKeyBindings();

// Keys the game keeps for itself: Escape, F (the frame rate), F2 (this
// screen), F11 (full screen). Codes the game cannot read count as well.
bool IsUnbindable(int vk);

// The other slot that holds `vk`, if any. Enter is both player 1's and player
// 3's turn left by default; a key two slots share by default is no clash.
std::optional<TKeySlot> HolderOf(const TKeyBindings& keys, int vk, TKeySlot except);

enum class TBindResult : std::uint8_t { Bound, AlreadyBound, Unbindable, Taken, Full };
struct TBindOutcome {
  TBindResult Result = TBindResult::Bound;
  TKeySlot Holder;  // with Taken: who holds the key
};
// Adds `vk` to the slot's keys, or says why not.
TBindOutcome Bind(TKeyBindings& keys, TKeySlot slot, int vk);

// Writes the players' keys into the input's action states.
void ApplyKeyBindings(const TKeyBindings& keys, TDXInput& input);

// The action's state number in the input.
int StateOf(TKeySlot slot);
