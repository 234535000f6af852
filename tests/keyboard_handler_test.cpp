#include <gtest/gtest.h>

#include <vector>

#include "assets/catalogue.h"
#include "match/match.h"
#include "headless_game.h"
#include "screens_test_helpers.h"

namespace {

struct Key {
  int Vk;
  bool Shift = false;
};

// Name-entry mode as the end of a record-setting match leaves it.
void StartNameEntry(HeadlessGame& g, const std::string& name = {}) {
  g.Game().CurrentScreen = ssResults;
  g.Game().EnteringName = true;
  g.Game().EnteredName = name;
}

const std::vector<int> kClick = {sndClick};

}  // namespace

TEST(KeyboardNameEntry, EditsTheName) {
  struct Case {
    const char* Name;
    std::string Before;
    std::vector<Key> Keys;
    std::string After;
  };
  const std::string fifteen = "abcdefghijklmno";
  const Case cases[] = {
      {"lower case unless Shift", "", {{'A'}, {'B', true}}, "aB"},
      {"digits of the main keyboard", "", {{'0'}, {'9'}, {'5', true}}, "095"},
      {"keypad digits type nothing", "", {{VK_NUMPAD0}, {VK_NUMPAD8}, {VK_ADD}}, ""},
      {"space", "a", {{VK_SPACE}, {'B'}}, "a b"},
      {"backspace removes the last", "abc", {{VK_BACK}}, "ab"},
      {"backspace on empty", "", {{VK_BACK}, {VK_BACK}}, ""},
      {"F types f and Shift F types F", "", {{'F'}, {'F', true}}, "fF"},
      {"Enter and Escape type nothing", "ab", {{VK_RETURN}, {VK_ESCAPE}}, "ab"},
      {"cut to 15", fifteen, {{'Z'}, {VK_SPACE}, {'1'}}, fifteen},
      {"backspace still works at 15", fifteen, {{VK_BACK}, {'Z'}}, "abcdefghijklmnz"},
      {"punctuation and arrows type nothing", "x", {{VK_LEFT}, {190}, {VK_F2}}, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeadlessGame g;
    StartNameEntry(g, c.Before);
    for (const Key& k : c.Keys) g.KeyDown(k.Vk, k.Shift);
    EXPECT_EQ(g.Game().EnteredName, c.After);
    EXPECT_FALSE(g.Game().ShowFPS);
    EXPECT_EQ(g.Game().CurrentScreen, ssResults);
    EXPECT_TRUE(g.Form->DXWaveList.StartedLog.empty());
  }
}

TEST(KeyboardNameEntry, TwentyLettersLeaveTheFirstFifteen) {
  HeadlessGame g;
  StartNameEntry(g);
  TypeText(g, "abcdefghijklmnopqrst");
  EXPECT_EQ(g.Game().EnteredName, "abcdefghijklmno");
  g.KeyDown(VK_BACK);
  EXPECT_EQ(g.Game().EnteredName, "abcdefghijklmn");
}

TEST(KeyboardNormal, FTogglesTheOverlayOnEveryScreenAndRepeat) {
  for (TScreenState screen : {ssMenu, ssCredits, ssResults}) {
    SCOPED_TRACE(int(screen));
    HeadlessGame g;
    g.Game().CurrentScreen = screen;
    g.KeyDown('F');
    EXPECT_TRUE(g.Game().ShowFPS);
    g.KeyDown('F', true);  // a repeat, with Shift as it happens
    EXPECT_FALSE(g.Game().ShowFPS);
    g.KeyDown('F');
    EXPECT_TRUE(g.Game().ShowFPS);
    EXPECT_TRUE(g.Form->DXWaveList.StartedLog.empty());
  }
  HeadlessGame g;
  PlayMatchToTheEnd(g, 2, 3);
  g.SetFrame(100);
  g.KeyDown('F');
  EXPECT_TRUE(g.Game().ShowFPS);
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
}

TEST(KeyboardNormal, EscapeOnEachScreen) {
  struct Case {
    TScreenState From;
    TScreenState To;
    bool Quits;
  };
  const Case cases[] = {
      {ssMenu, ssMenu, true}, {ssCredits, ssMenu, false}, {ssResults, ssMenu, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.From));
    HeadlessGame g;
    g.Tick(3);
    g.Game().CurrentScreen = c.From;
    g.Game().LastInputFrame = 2;
    g.KeyDown(VK_ESCAPE);
    EXPECT_EQ(g.Game().CurrentScreen, c.To);
    EXPECT_EQ(g.App.Terminated(), c.Quits);
    EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
    EXPECT_EQ(g.Game().LastInputFrame, 2);
    EXPECT_EQ(g.Form->DXInput.Slot(16, 0), VK_SPACE);
  }
}

// (F2 opens the Players screen: tests/players_screen_test.cpp.)
TEST(KeyboardNormal, OtherKeysDoNothing) {
  HeadlessGame g;
  for (int vk : {int('A'), int('Q'), int(VK_SPACE), int(VK_RETURN), int(VK_BACK), int(VK_F1)}) g.KeyDown(vk);
  EXPECT_FALSE(g.Game().ShowFPS);
  EXPECT_FALSE(g.App.Terminated());
  EXPECT_TRUE(g.Game().EnteredName.empty());
  EXPECT_TRUE(g.Form->DXWaveList.StartedLog.empty());
}

TEST(KeyboardMatch, EscapeBeforeTheLastTickCutsTheMatchShort) {
  HeadlessGame g;
  g.Game().Results[1].PixelCount = 77;
  g.Game().WinnerIndex = 3;
  PlayMatchToTheEnd(g, 2, 20);
  g.SetFrame(4000);
  g.Form->DXWaveList.StartedLog.clear();
  g.KeyDown(VK_ESCAPE);
  const TGameState& s = g.Game();
  EXPECT_EQ(s.CurrentScreen, ssMenu);
  EXPECT_EQ(s.Results[1].PixelCount, 77);
  EXPECT_EQ(s.WinnerIndex, 3);
  EXPECT_FALSE(s.EnteringName);
  EXPECT_EQ(s.LastInputFrame, 0);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
  EXPECT_FALSE(s.Match) << "the match and its painted canvas are gone";

  // A repeat of the same Escape now ends the program.
  g.KeyDown(VK_ESCAPE);
  EXPECT_TRUE(g.App.Terminated());
}

TEST(KeyboardMatch, EscapeAfterTheLastTickEndsOnFullTime) {
  HeadlessGame g;
  PlayMatchToTheEnd(g, 2, 20);  // FrameCount now 9000, before the time-out check
  g.Form->DXWaveList.StartedLog.clear();
  g.KeyDown(VK_ESCAPE);
  const TGameState& s = g.Game();
  EXPECT_EQ(s.CurrentScreen, ssResults);
  EXPECT_GT(s.Results[0].PixelCount, 0);
  EXPECT_GT(s.Results[1].PixelCount, 0);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
  EXPECT_FALSE(g.App.Terminated());
}
