// Taps and touch controls on the headless game: a tap on a screen's item
// (or near it) takes the mark there and selects it in the next tick, even
// right after another action; a tap far from every item, or in a match,
// does nothing; the Players screen's cells step seats and listen for keys;
// a touch press acts in the next tick, once even if let go before it, and
// repeats when held as a key does; touch controls drive player 1 whatever
// its keys.
#include <gtest/gtest.h>

#include <vector>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "shell/input_bindings.h"
#include "shell/key_bindings.h"

namespace {

void TapAndTick(HeadlessGame& g, int x, int y) {
  g.Form->Tap(x, y);
  g.Tick();
}

}  // namespace

TEST(ScreenTaps, ATapOnAMenuItemChoosesItInTheNextTick) {
  struct Case {
    const char* Item;
    int X, Y;
    TScreenState Screen;
    int PlayerCount;  // of the match started, or 0
    bool Funny;
  };
  // Each point on an item's text, beside it (its mark's side) or in the gap
  // just below it.
  const Case cases[] = {
      {"1P Game", 120, 182, ssMatch, 1, false},
      {"2P Game, left of its text", 40, 210, ssMatch, 2, false},
      {"3P Game", 100, 240, ssMatch, 3, false},
      {"4P Game, below its text", 100, 286, ssMatch, 4, false},
      {"Funny game mode", 420, 180, ssMenu, 0, true},
      {"Credits", 360, 300, ssCredits, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    HeadlessGame g;
    // Straight after start-up, before a held key would count.
    TapAndTick(g, c.X, c.Y);
    EXPECT_EQ(g.Game().CurrentScreen, c.Screen);
    EXPECT_EQ(g.Game().FunnyMode, c.Funny);
    if (c.PlayerCount) {
      ASSERT_TRUE(g.Game().Match);
      EXPECT_EQ(g.Game().Match->PlayerCount, c.PlayerCount);
    }
    EXPECT_EQ(g.Form->DXWaveList.StartedLog.at(0), sndClick);
  }
}

TEST(ScreenTaps, ATapOnExitEndsTheGameAndOneFarFromEveryItemDoesNothing) {
  HeadlessGame exit;
  TapAndTick(exit, 70, 330);
  EXPECT_TRUE(exit.App.Terminated());

  HeadlessGame g;
  for (const auto& [x, y] : {std::pair{600, 60}, {200, 450}, {5, 5}, {300, 100}}) TapAndTick(g, x, y);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Game().MenuColumn * 10 + g.Game().MenuRow, 0);
  EXPECT_FALSE(g.App.Terminated());
  EXPECT_TRUE(g.Form->DXWaveList.StartedLog.empty());
}

TEST(ScreenTaps, TapsFollowEachOtherWithoutTheHeldKeysPace) {
  HeadlessGame g;
  TapAndTick(g, 420, 180);  // Funny game mode on
  TapAndTick(g, 420, 180);  // and off, in the very next tick
  TapAndTick(g, 360, 300);  // Credits
  ASSERT_EQ(g.Game().CurrentScreen, ssCredits);
  EXPECT_FALSE(g.Game().FunnyMode);
  TapAndTick(g, 100, 100);  // nothing there
  EXPECT_EQ(g.Game().CurrentScreen, ssCredits);
  TapAndTick(g, 400, 330);  // "Return to menu"
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog.size(), 4u);
}

TEST(ScreenTaps, ATapInAMatchDoesNothingAndTheResultsReturnToTheMenu) {
  HeadlessGame g;
  TapAndTick(g, 120, 182);
  ASSERT_EQ(g.Game().CurrentScreen, ssMatch);
  TapAndTick(g, 400, 330);
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);

  g.SetFrame(g.Game().Match->EndFrame());
  g.Tick();
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  TapAndTick(g, 400, 330);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
}

TEST(ScreenTaps, PlayersScreenCellsStepSeatsListenForKeysAndTheEntriesAct) {
  HeadlessGame g;
  g.KeyDown(VK_F2);
  ASSERT_EQ(g.Game().CurrentScreen, ssPlayers);
  const auto seat = [&](int n) { return g.Form->Seats.Seat[std::size_t(n - 1)]; };
  TapAndTick(g, 180, 212);  // player 2's seat (row y 205)
  EXPECT_EQ(seat(2), TSeatKind::Controller);
  TapAndTick(g, 80, 212);  // player 2's name steps its seat too
  EXPECT_EQ(seat(2), TSeatKind::ComputerEasy);
  EXPECT_EQ(g.Form->PlayersScreen().Row, 1);
  EXPECT_EQ(g.Form->PlayersScreen().Column, 0);

  TapAndTick(g, 420, 252);  // player 4's turn left
  ASSERT_TRUE(g.Form->PlayersScreen().Listening);
  EXPECT_EQ(g.Form->PlayersScreen().Listening->Player, 4);
  EXPECT_EQ(g.Form->PlayersScreen().Listening->Action, TKeyAction::Left);
  TapAndTick(g, 265, 280);  // Back, but a listening slot takes no tap
  EXPECT_EQ(g.Game().CurrentScreen, ssPlayers);
  g.KeyDown(VK_ESCAPE);
  g.Tick();
  TapAndTick(g, 265, 280);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
}

TEST(ScreenTaps, TouchPressesActAtOnceEvenLetGoBeforeTheTickAndRepeatWhenHeld) {
  HeadlessGame g;
  const auto hold = [&](std::initializer_list<int> states) {
    TDXInput::StateSet held{};
    for (int s : states) held[std::size_t(s)] = true;
    g.Form->HoldTouch(held);
  };
  const auto item = [&] { return g.Game().MenuColumn * 10 + g.Game().MenuRow; };
  // Straight after start-up, a press let go again before the tick: one step down.
  hold({isDown});
  hold({});
  g.Tick();
  EXPECT_EQ(item(), 1);
  // Another at once: taken in the very next tick.
  hold({isDown});
  g.Tick();
  EXPECT_EQ(item(), 2);
  // Held on: a step every sixth tick, as a held key.
  g.Tick(5);
  EXPECT_EQ(item(), 2);
  g.Tick();
  EXPECT_EQ(item(), 3);
  hold({});
  g.Tick(12);
  EXPECT_EQ(item(), 3);
  hold({isSelect});
  g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
  EXPECT_EQ(g.Game().Match->PlayerCount, 4);
}

TEST(ScreenTaps, TouchHeldStatesDrivePlayerOneWhateverItsKeys) {
  HeadlessGame g;
  g.Form->Players.Keys = LaptopKeyBindings();  // player 1's turn left is no longer Enter
  ApplyKeyBindings(g.Form->Players.Keys, g.Form->DXInput);
  TapAndTick(g, 120, 182);
  ASSERT_EQ(g.Game().CurrentScreen, ssMatch);
  const TPlayer start = g.Game().Match->Players[0];
  TDXInput::StateSet held{};
  held[std::size_t(TurnLeftState(1))] = true;
  g.Form->HoldTouch(held);
  g.Tick(3);
  const TPlayer turned = g.Game().Match->Players[0];
  EXPECT_EQ(turned.X, start.X);
  EXPECT_LT(turned.Angle, start.Angle);
  held[std::size_t(ForwardState(1))] = true;
  g.Form->HoldTouch(held);
  g.Tick(3);
  EXPECT_NE(g.Game().Match->Players[0].X, turned.X);
  EXPECT_LT(g.Game().Match->Players[0].Angle, turned.Angle);
}
