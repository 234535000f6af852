#pragma once
// Roads through the real game to the results screen, for the screen tests.
#include <gtest/gtest.h>

#include "headless_game.h"

// Chooses the game of `players` from the menu with Space and lets the match
// run `ticks` ticks (players paint where they stand), then jumps to its last
// tick: the next tick ends it on full time.
inline void PlayMatchToTheEnd(HeadlessGame& g, int players, int ticks) {
  g.Game().MenuColumn = 0;
  g.Game().MenuRow = players - 1;
  g.Keys.Press(VK_SPACE);
  for (int i = 0; i < 12 && g.Game().CurrentScreen != ssMatch; ++i) g.Tick();
  g.Keys.Release(VK_SPACE);
  ASSERT_EQ(g.Game().CurrentScreen, ssMatch);
  ASSERT_EQ(g.Game().PlayerCount, players);
  g.Tick(ticks);
  g.SetFrame(g.Game().Match->EndFrame());
}

// A one-player match that sets a new record and opens the name entry.
inline void ReachNameEntry(HeadlessGame& g) {
  PlayMatchToTheEnd(g, 1, 3);
  g.Form->DXWaveList.StartedLog.clear();
  g.Tick();
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  ASSERT_TRUE(g.Game().EnteringName);
  ASSERT_GT(g.Game().Results[0].PixelCount, 0);
}

inline void TypeText(HeadlessGame& g, const std::string& text) {
  for (char ch : text) {
    if (ch >= 'a' && ch <= 'z') g.KeyDown(ch - 32);
    else if (ch >= 'A' && ch <= 'Z') g.KeyDown(ch, true);
    else g.KeyDown(static_cast<unsigned char>(ch));
  }
}
