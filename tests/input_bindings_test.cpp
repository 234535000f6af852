#include <gtest/gtest.h>

#include <vector>

#include "headless_game.h"
#include "shell/input_bindings.h"

namespace {

std::vector<int> Row(const TDXInput& input, int state) {
  return {input.Slot(state, 0), input.Slot(state, 1), input.Slot(state, 2)};
}

}  // namespace

TEST(InputBindings, StoredTableIsLittleEndianStateBySlot) {
  const auto& bytes = StoredKeyAssigns();
  ASSERT_EQ(bytes.size(), 432u);
  // State 0 slot 0 is K (75); state 12 slot 0 is F2 (113); state 17 onwards empty.
  EXPECT_EQ(bytes[0], 75);
  EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
  EXPECT_EQ(bytes[12 * 12], 113);
  for (std::size_t i = 17 * 12; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(InputBindings, TableAfterStartUp) {
  HeadlessGame g;
  const TDXInput& in = g.Form->DXInput;
  const std::vector<std::vector<int>> expected = {
      {'K', VK_UP, VK_NUMPAD8},   {'J', VK_DOWN, VK_NUMPAD2}, {'H', VK_LEFT, VK_NUMPAD4},
      {'L', VK_RIGHT, VK_NUMPAD6}, {VK_UP, VK_DOWN, 0},       {VK_LEFT, VK_RETURN, 0},
      {VK_RIGHT, 0, 0},            {'A', 'S', 0},             {'Q', 0, 0},
      {'Z', 0, 0},                 {VK_ADD, 0, 0},            {VK_RETURN, 0, 0},
      {VK_SUBTRACT, 0, 0},         {'U', 'J', 0},             {'H', 0, 0},
      {'K', 0, 0},                 {VK_SPACE, VK_RETURN, 0},
  };
  for (int n = 0; n < 17; ++n) EXPECT_EQ(Row(in, n), expected[n]) << "state " << n;
  for (int n = 17; n < 36; ++n) EXPECT_EQ(Row(in, n), (std::vector<int>{0, 0, 0})) << "state " << n;
}

TEST(InputBindings, HeldKeysTurnOnEveryStateTheyAreBoundTo) {
  struct Case {
    std::vector<int> held;
    std::vector<int> on;  // states 0..16 that must be on; all others off
  };
  const std::vector<Case> cases = {
      {{VK_UP, VK_LEFT}, {isUp, isLeft, 4, 5}},          // player 1 forward and turning left
      {{VK_RETURN}, {5, 11, isSelect}},                 // Enter: players 1 and 3 left, select
      {{'J'}, {isDown, 13}},                            // menu down and player 4 forward
      {{'U'}, {13}},
      {{VK_SPACE}, {isSelect}},
      {{'F'}, {}},                                      // bound to nothing
      {{VK_ESCAPE}, {}},
      {{'X'}, {}},
      {{VK_F2}, {}},
      {{VK_NUMPAD8, VK_ADD, VK_SUBTRACT}, {isUp, 10, 12}},
  };
  for (const Case& c : cases) {
    HeadlessGame g;
    for (int k : c.held) g.Keys.Press(k);
    g.Form->DXInput.Update();
    for (int n = 0; n < 36; ++n) {
      const bool want = std::find(c.on.begin(), c.on.end(), n) != c.on.end();
      EXPECT_EQ(g.Form->DXInput.States(n), want) << "state " << n << " with " << c.held.size() << " keys, first " << c.held[0];
    }
  }
}

TEST(InputBindings, NoStateWithoutFocusAndReleasedKeysTurnOffAtTheNextUpdate) {
  HeadlessGame g;
  TDXInput& in = g.Form->DXInput;
  g.Keys.Press('A');
  in.Update();
  EXPECT_TRUE(in.States(7));
  g.Keys.HasFocus = false;
  in.Update();
  EXPECT_FALSE(in.States(7));
  g.Keys.HasFocus = true;
  g.Keys.Release('A');
  in.Update();
  EXPECT_FALSE(in.States(7));
}

TEST(InputBindings, CodesOutsideOneTo255NeverCountAsDown) {
  HeadlessGame g;
  TDXInput& in = g.Form->DXInput;
  in.SetSlot(20, 0, 0);
  in.SetSlot(20, 1, 256);
  in.SetSlot(20, 2, -1);
  g.Keys.Down.fill(true);
  in.Update();
  EXPECT_FALSE(in.States(20));
  EXPECT_FALSE(in.States(36));  // no such state
  EXPECT_FALSE(in.States(-1));
  in.SetSlot(16, 0, 0);  // as a new record does: Space no longer selects
  g.Keys.ReleaseAll();
  g.Keys.Press(VK_SPACE);
  in.Update();
  EXPECT_FALSE(in.States(isSelect));
}
