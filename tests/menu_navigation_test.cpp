#include <gtest/gtest.h>

#include <vector>

#include "assets/catalogue.h"
#include "headless_game.h"

namespace {

int ItemCode(const TGameState& s) { return s.MenuColumn * 10 + s.MenuRow; }

void PlaceCursor(HeadlessGame& g, int code) {
  g.Game().MenuColumn = code / 10;
  g.Game().MenuRow = code % 10;
}

// Holds `vk` from start-up until the first tick that passes the debounce
// (FrameCount 6), then lets go.
void PressOnce(HeadlessGame& g, int vk) {
  g.Keys.Press(vk);
  g.Tick(7);
  g.Keys.Release(vk);
}

const std::vector<int> kClick = {sndClick};

}  // namespace

TEST(MenuNavigation, CursorMovesFromEveryItemInEveryDirection) {
  struct Row {
    int From, Up, Down, Left, Right;
  };
  // Codes: 0..3 the games, 4 Exit, 10 Funny game mode, 11 Credits.
  const Row table[] = {
      {0, 4, 1, 10, 10},  {1, 0, 2, 11, 10}, {2, 1, 3, 10, 10}, {3, 2, 4, 11, 10},
      {4, 3, 0, 10, 10},  {10, 11, 11, 0, 0}, {11, 10, 10, 1, 4},
  };
  for (const Row& row : table) {
    const std::pair<int, int> moves[] = {
        {VK_UP, row.Up}, {VK_DOWN, row.Down}, {VK_LEFT, row.Left}, {VK_RIGHT, row.Right}};
    for (const auto& [vk, expected] : moves) {
      SCOPED_TRACE("from " + std::to_string(row.From) + " key " + std::to_string(vk));
      HeadlessGame g;
      PlaceCursor(g, row.From);
      PressOnce(g, vk);
      EXPECT_EQ(ItemCode(g.Game()), expected);
      EXPECT_EQ(g.Game().LastInputFrame, 6);
      EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
      EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
    }
  }
}

TEST(MenuNavigation, HeldKeyRepeatsEverySixthTick) {
  HeadlessGame g;
  g.Keys.Press('J');  // down, by its letter
  std::vector<std::pair<int, int>> moves;  // (FrameCount of the tick, item after it)
  int last = ItemCode(g.Game());
  for (int i = 0; i < 32; ++i) {
    const int frame = g.Game().FrameCount;
    g.Tick();
    if (ItemCode(g.Game()) != last) moves.emplace_back(frame, last = ItemCode(g.Game()));
  }
  const std::vector<std::pair<int, int>> expected = {{6, 1}, {12, 2}, {18, 3}, {24, 4}, {30, 0}};
  EXPECT_EQ(moves, expected);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog.size(), 5u);
}

TEST(MenuNavigation, OneActionPerTickInPriorityOrder) {
  struct Case {
    const char* Name;
    std::vector<int> Held;
    int Expected;
  };
  const Case cases[] = {
      {"up beats down", {VK_UP, VK_DOWN}, 4},
      {"up beats everything", {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_SPACE}, 4},
      {"down beats left", {VK_DOWN, VK_LEFT}, 1},
      {"left beats right", {VK_LEFT, VK_RIGHT}, 10},
      {"right beats select", {VK_RIGHT, VK_SPACE}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeadlessGame g;
    for (int vk : c.Held) g.Keys.Press(vk);
    g.Tick(7);
    EXPECT_EQ(ItemCode(g.Game()), c.Expected);
    EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
    EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  }
}

TEST(MenuNavigation, SelectIsNeverTakenWhileADirectionIsHeld) {
  HeadlessGame g;
  g.Keys.Press(VK_DOWN);
  g.Keys.Press(VK_RETURN);
  g.Tick(60);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_FALSE(g.App.Terminated());
  EXPECT_EQ(g.Form->DXWaveList.StartedLog.size(), 9u);  // frames 6, 12, ..., 54
}

TEST(MenuNavigation, NothingIsTakenBeforeFrameSix) {
  HeadlessGame g;
  g.Keys.Press(VK_DOWN);
  g.Tick(6);
  EXPECT_EQ(ItemCode(g.Game()), 0);
  EXPECT_TRUE(g.Form->DXWaveList.StartedLog.empty());
}

TEST(MenuSelect, GameEntriesStartAMatchOfThatSize) {
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    HeadlessGame g;
    PlaceCursor(g, row);
    PressOnce(g, VK_SPACE);
    const TGameState& s = g.Game();
    EXPECT_EQ(s.PlayerCount, row + 1);
    EXPECT_EQ(s.CurrentScreen, ssMatch);
    EXPECT_EQ(s.FrameCount, 1);  // StartMatch set 0, the tick counted itself
    EXPECT_EQ(s.Match->MatchSeconds, row == 0 ? 120 : 300);
    EXPECT_EQ(s.LastInputFrame, 6);
    EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
  }
}

TEST(MenuSelect, ExitMakesTheQuitRequestAndTheTickStillFlips) {
  HeadlessGame g;
  PlaceCursor(g, 4);
  const int presents = g.Video.Presents;
  PressOnce(g, VK_RETURN);
  EXPECT_TRUE(g.App.Terminated());
  EXPECT_EQ(g.Video.Presents, presents + 7);
  EXPECT_EQ(g.Game().FrameCount, 7);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
}

TEST(MenuSelect, FunnyModeTogglesEverySixthTickWhileHeld) {
  HeadlessGame g;
  PlaceCursor(g, 10);
  g.Keys.Press(VK_SPACE);
  g.Tick(7);
  EXPECT_TRUE(g.Game().FunnyMode);
  g.Tick(5);
  EXPECT_TRUE(g.Game().FunnyMode);
  g.Tick(1);
  EXPECT_FALSE(g.Game().FunnyMode);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(ItemCode(g.Game()), 10);
}

TEST(MenuSelect, CreditsOpenFromTheNextTick) {
  HeadlessGame g;
  PlaceCursor(g, 11);
  PressOnce(g, VK_SPACE);
  EXPECT_EQ(g.Game().CurrentScreen, ssCredits);
  EXPECT_EQ(g.Game().LastInputFrame, 6);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
}

TEST(MenuSelect, CursorStaysOnTheChosenGameAfterTheMatch) {
  HeadlessGame g;
  PlaceCursor(g, 2);
  PressOnce(g, VK_SPACE);
  ASSERT_EQ(g.Game().CurrentScreen, ssMatch);
  g.KeyDown(VK_ESCAPE);  // cut short
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(ItemCode(g.Game()), 2);
  EXPECT_EQ(g.Game().LastInputFrame, 0);
}
