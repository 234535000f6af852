#include "shell/key_bindings.h"

#include <algorithm>

#include "platform/key_names.h"
#include "shell/input_bindings.h"

namespace {

constexpr TKeyAction kActions[] = {TKeyAction::Forward, TKeyAction::Left, TKeyAction::Right};

bool Holds(const TSlotKeys& keys, int vk) { return std::find(keys.begin(), keys.end(), vk) != keys.end(); }

}  // namespace

TKeyBindings DefaultKeyBindings() {
  TKeyBindings keys;
  keys.Keys[0] = {TSlotKeys{VK_UP, VK_DOWN}, {VK_LEFT, VK_RETURN}, {VK_RIGHT}};
  keys.Keys[1] = {TSlotKeys{'A', 'S'}, {'Q'}, {'Z'}};
  keys.Keys[2] = {TSlotKeys{VK_ADD}, {VK_RETURN}, {VK_SUBTRACT}};
  keys.Keys[3] = {TSlotKeys{'U', 'J'}, {'H'}, {'K'}};
  return keys;
}

TKeyBindings LaptopKeyBindings() {
  TKeyBindings keys = DefaultKeyBindings();
  // Player 3 mirrors player 4's shape three keys to the right: P or ; ahead,
  // L and ' to the sides. Enter, on the keypad too, leaves both players.
  keys.Keys[0][1] = {VK_LEFT};
  keys.Keys[2] = {TSlotKeys{'P', VK_OEM_1}, {'L'}, {VK_OEM_7}};
  return keys;
}

bool IsUnbindable(int vk) {
  return vk == VK_ESCAPE || vk == 'F' || vk == VK_F2 || vk == VK_F1 + 10 || KeyName(vk).empty();
}

std::optional<TKeySlot> HolderOf(const TKeyBindings& keys, int vk, TKeySlot except) {
  const TKeyBindings defaults = DefaultKeyBindings();
  for (int player = 1; player <= 4; ++player)
    for (TKeyAction action : kActions) {
      const TKeySlot slot{player, action};
      if (slot == except || !Holds(keys.Of(slot), vk)) continue;
      if (Holds(defaults.Of(slot), vk) && Holds(defaults.Of(except), vk)) continue;
      return slot;
    }
  return std::nullopt;
}

TBindOutcome Bind(TKeyBindings& keys, TKeySlot slot, int vk) {
  if (IsUnbindable(vk)) return {TBindResult::Unbindable, {}};
  TSlotKeys& own = keys.Of(slot);
  if (Holds(own, vk)) return {TBindResult::AlreadyBound, {}};
  if (const auto holder = HolderOf(keys, vk, slot)) return {TBindResult::Taken, *holder};
  const auto free = std::find(own.begin(), own.end(), 0);
  if (free == own.end()) return {TBindResult::Full, {}};
  *free = vk;
  return {TBindResult::Bound, {}};
}

int StateOf(TKeySlot slot) {
  switch (slot.Action) {
    case TKeyAction::Forward: return ForwardState(slot.Player);
    case TKeyAction::Left: return TurnLeftState(slot.Player);
    case TKeyAction::Right: break;
  }
  return TurnRightState(slot.Player);
}

void ApplyKeyBindings(const TKeyBindings& keys, TDXInput& input) {
  for (int player = 1; player <= 4; ++player)
    for (TKeyAction action : kActions) {
      const TKeySlot slot{player, action};
      for (int i = 0; i < TDXInput::SlotCount; ++i) input.SetSlot(StateOf(slot), i, keys.Of(slot)[std::size_t(i)]);
    }
}
