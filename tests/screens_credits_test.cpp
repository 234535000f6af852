#include <gtest/gtest.h>

#include <vector>

#include "assets/catalogue.h"
#include "headless_game.h"

namespace {

// Opens the credits from the "Credits" item at FrameCount 6.
void OpenCredits(HeadlessGame& g) {
  g.Game().MenuColumn = 1;
  g.Game().MenuRow = 1;
  g.Keys.Press(VK_SPACE);
  g.Tick(7);
  g.Keys.Release(VK_SPACE);
  ASSERT_EQ(g.Game().CurrentScreen, ssCredits);
  g.Form->DXWaveList.StartedLog.clear();
}

}  // namespace

TEST(CreditsScreen, HeldSelectFlipsBetweenMenuAndCreditsEverySixthTick) {
  HeadlessGame g;
  g.Game().MenuColumn = 1;
  g.Game().MenuRow = 1;
  g.Keys.Press(VK_RETURN);
  std::vector<std::pair<int, TScreenState>> changes;
  TScreenState last = g.Game().CurrentScreen;
  for (int i = 0; i < 26; ++i) {
    const int frame = g.Game().FrameCount;
    g.Tick();
    if (g.Game().CurrentScreen != last) changes.emplace_back(frame, last = g.Game().CurrentScreen);
  }
  const std::vector<std::pair<int, TScreenState>> expected = {
      {6, ssCredits}, {12, ssMenu}, {18, ssCredits}, {24, ssMenu}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog.size(), 4u);
}

TEST(CreditsScreen, DirectionsChangeNothingAndTheCursorWaitsOnCredits) {
  HeadlessGame g;
  OpenCredits(g);
  for (int vk : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}) g.Keys.Press(vk);
  g.Tick(20);
  g.Keys.ReleaseAll();
  EXPECT_EQ(g.Game().CurrentScreen, ssCredits);
  EXPECT_TRUE(g.Form->DXWaveList.StartedLog.empty());
  EXPECT_EQ(g.Game().LastInputFrame, 6);

  g.Keys.Press(VK_SPACE);
  g.Tick();
  g.Keys.Release(VK_SPACE);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Game().MenuColumn, 1);
  EXPECT_EQ(g.Game().MenuRow, 1);
}

TEST(CreditsScreen, EscapeReturnsAtOnceWithoutTheDebounce) {
  HeadlessGame g;
  OpenCredits(g);
  g.Tick();
  g.KeyDown(VK_ESCAPE);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Game().LastInputFrame, 6);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, std::vector<int>{sndClick});
  EXPECT_FALSE(g.App.Terminated());
}

TEST(CreditsScreen, MenuTakesAHeldKeyOnlySixTicksAfterTheReturn) {
  HeadlessGame g;
  OpenCredits(g);
  g.Tick(5);  // frames 7..11
  g.Keys.Press(VK_SPACE);
  g.Tick();  // frame 12: back to the menu
  g.Keys.Release(VK_SPACE);
  ASSERT_EQ(g.Game().CurrentScreen, ssMenu);
  g.Keys.Press(VK_DOWN);
  g.Tick(5);  // frames 13..17
  EXPECT_EQ(g.Game().MenuRow, 1);
  g.Tick();  // frame 18
  EXPECT_EQ(g.Game().MenuColumn, 1);
  EXPECT_EQ(g.Game().MenuRow, 0);  // down from "Credits": "Funny game mode"
}
