// The players' key bindings: the defaults are the old fixed table, binding
// refuses clashes, the game's own keys and a fourth key, and the laptop set
// has no keypad key and no clash.
#include <gtest/gtest.h>

#include "platform/headless/scripted_keys.h"
#include "platform/key_names.h"
#include "shell/input_bindings.h"
#include "shell/key_bindings.h"

namespace {

constexpr TKeySlot kSlots[] = {
    {1, TKeyAction::Forward}, {1, TKeyAction::Left}, {1, TKeyAction::Right},
    {2, TKeyAction::Forward}, {2, TKeyAction::Left}, {2, TKeyAction::Right},
    {3, TKeyAction::Forward}, {3, TKeyAction::Left}, {3, TKeyAction::Right},
    {4, TKeyAction::Forward}, {4, TKeyAction::Left}, {4, TKeyAction::Right},
};

}  // namespace

TEST(KeyBindings, DefaultsWriteTheOldTableExactly) {
  ScriptedKeys keys;
  TDXInput old(keys), bound(keys);
  old.LoadAssigns(StoredKeyAssigns());
  CompleteKeyBindings(old);
  bound.LoadAssigns(StoredKeyAssigns());
  CompleteKeyBindings(bound);
  ApplyKeyBindings(DefaultKeyBindings(), bound);
  for (int state = 0; state < TDXInput::StateCount; ++state)
    for (int slot = 0; slot < TDXInput::SlotCount; ++slot)
      EXPECT_EQ(bound.Slot(state, slot), old.Slot(state, slot)) << "state " << state << " slot " << slot;
}

TEST(KeyBindings, BindingRefusesClashesTheGamesKeysAndAFourthKey) {
  struct Case {
    const char* Name;
    TKeySlot Slot;
    int Key;
    TBindResult Want;
    TKeySlot Holder = {};
  };
  const Case cases[] = {
      {"a free key", {2, TKeyAction::Forward}, 'W', TBindResult::Bound},
      {"its own key", {2, TKeyAction::Forward}, 'A', TBindResult::AlreadyBound},
      {"another player's key", {2, TKeyAction::Forward}, VK_UP, TBindResult::Taken, {1, TKeyAction::Forward}},
      {"its player's other slot", {4, TKeyAction::Left}, 'K', TBindResult::Taken, {4, TKeyAction::Right}},
      {"Enter, elsewhere", {2, TKeyAction::Left}, VK_RETURN, TBindResult::Taken, {1, TKeyAction::Left}},
      {"Escape", {1, TKeyAction::Right}, VK_ESCAPE, TBindResult::Unbindable},
      {"F", {1, TKeyAction::Right}, 'F', TBindResult::Unbindable},
      {"F2", {1, TKeyAction::Right}, VK_F2, TBindResult::Unbindable},
      {"F11", {1, TKeyAction::Right}, VK_F1 + 10, TBindResult::Unbindable},
      {"a code without a name", {1, TKeyAction::Right}, 7, TBindResult::Unbindable},
      {"F1 is free", {1, TKeyAction::Right}, VK_F1, TBindResult::Bound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TKeyBindings keys = DefaultKeyBindings();
    const TKeyBindings before = keys;
    const TBindOutcome got = Bind(keys, c.Slot, c.Key);
    EXPECT_EQ(got.Result, c.Want);
    if (c.Want == TBindResult::Taken) {
      EXPECT_EQ(got.Holder, c.Holder);
    }
    if (c.Want == TBindResult::Bound) {
      TKeyBindings want = before;
      TSlotKeys& slot = want.Of(c.Slot);
      *std::find(slot.begin(), slot.end(), 0) = c.Key;
      EXPECT_EQ(keys, want);
    } else {
      EXPECT_EQ(keys, before) << "a refusal changes nothing";
    }
  }

  // Enter is player 1's and player 3's turn left by default: no clash there.
  TKeyBindings keys = DefaultKeyBindings();
  keys.Of({3, TKeyAction::Left}) = {};
  EXPECT_EQ(Bind(keys, {3, TKeyAction::Left}, VK_RETURN).Result, TBindResult::Bound);

  keys = DefaultKeyBindings();
  const TKeySlot slot{2, TKeyAction::Left};
  EXPECT_EQ(Bind(keys, slot, 'W').Result, TBindResult::Bound);
  EXPECT_EQ(Bind(keys, slot, 'E').Result, TBindResult::Bound);
  EXPECT_EQ(Bind(keys, slot, 'R').Result, TBindResult::Full);
  EXPECT_EQ(keys.Of(slot), (TSlotKeys{'Q', 'W', 'E'}));
}

TEST(KeyBindings, TheLaptopSetHasNoKeypadKeyAndNoSharedKey) {
  const TKeyBindings laptop = LaptopKeyBindings();
  std::array<int, 256> users{};
  for (const TKeySlot& slot : kSlots) {
    int count = 0;
    for (int vk : laptop.Of(slot)) {
      if (vk == 0) continue;
      ++count;
      EXPECT_EQ(KeyName(vk).find("Keypad"), std::string::npos) << KeyName(vk);
      // Enter is on the keypad as well: one key to both, as the platform reads them.
      EXPECT_NE(vk, VK_RETURN);
      EXPECT_FALSE(IsUnbindable(vk)) << KeyName(vk);
      ++users[std::size_t(vk)];
    }
    EXPECT_GE(count, 1) << "every slot has a key";
  }
  for (int vk = 0; vk < 256; ++vk) EXPECT_LE(users[std::size_t(vk)], 1) << KeyName(vk);
  // Players 1, 2 and 4 keep their keys; only player 3 moves.
  const TKeyBindings defaults = DefaultKeyBindings();
  EXPECT_EQ(laptop.Keys[1], defaults.Keys[1]);
  EXPECT_EQ(laptop.Keys[3], defaults.Keys[3]);
  EXPECT_EQ(laptop.Keys[2][0], (TSlotKeys{'P', VK_OEM_1}));
}

TEST(KeyBindings, EveryNamedKeyReadsBackFromItsName) {
  int named = 0;
  for (int vk = 1; vk < 256; ++vk) {
    const std::string name = KeyName(vk);
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(KeyOfName(name), vk) << name;
    EXPECT_EQ(name.find(','), std::string::npos) << "a comma splits the file's lists";
  }
  EXPECT_GT(named, 60);
  EXPECT_EQ(KeyOfName("keypad +"), VK_ADD);
  EXPECT_EQ(KeyOfName("comma"), VK_OEM_COMMA);
  EXPECT_FALSE(KeyOfName("Keypad"));
  EXPECT_FALSE(KeyOfName(""));
}
