#pragma once
// The keyboard input component: 36 numbered on/off action states, each bound
// to up to three virtual-key codes, refreshed from the keyboard once a tick.
// Other devices (the game controllers) may hold states on beside the keys.
#include <array>
#include <cstdint>
#include <span>

#include "platform/key_source.h"

class TDXInput {
 public:
  static constexpr int StateCount = 36;
  static constexpr int SlotCount = 3;
  static constexpr int AssignsBytes = StateCount * SlotCount * 4;
  using StateSet = std::array<bool, StateCount>;

  explicit TDXInput(KeySource& keys) : Keys_(keys) {}

  // Loads the stored table: 36 * 3 little-endian 32-bit codes, state 0 first.
  void LoadAssigns(std::span<const std::uint8_t, AssignsBytes> bytes);
  // Writes one slot; 0 empties it. Codes outside 1..255 never count as down.
  void SetSlot(int state, int slot, std::int32_t key);
  std::int32_t Slot(int state, int slot) const { return Assigns_[state][slot]; }

  // Samples the keyboard: a state is on when one of its keys is down, or when
  // `alsoHeld` has it on. With no keyboard focus every state is off.
  void Update(const StateSet& alsoHeld = {});
  // Whether input counts at all now: the keyboard set up and the window
  // focused.
  bool Listening() { return KeyboardInitialized && Keys_.Focused(); }
  // Whether state n is on; states outside 0..35 are never on.
  bool States(int n) const { return n >= 0 && n < StateCount && States_[n]; }
  // The keys down at the last update, whatever they are bound to.
  const KeyStates& KeysDown() const { return Down_; }

  // False until the keyboard device is set up; then no key counts as down.
  bool KeyboardInitialized = true;

 private:
  KeySource& Keys_;
  std::array<std::array<std::int32_t, SlotCount>, StateCount> Assigns_{};
  StateSet States_{};
  KeyStates Down_{};
};
