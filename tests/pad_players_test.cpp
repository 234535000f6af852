// Game controllers through the headless controller source: the button map,
// the dead zones, which controller drives which player, and B and Back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "screens/screens.h"
#include "screens_test_helpers.h"
#include "shell/input_bindings.h"

namespace {

// The states 0..35 that are on after the next tick's input update.
std::vector<int> StatesOn(HeadlessGame& g) {
  g.Tick();
  std::vector<int> on;
  for (int n = 0; n < TDXInput::StateCount; ++n)
    if (g.Form->DXInput.States(n)) on.push_back(n);
  return on;
}

// The controllers seated as players 1..4 (0 for none).
std::vector<int> Seats(const HeadlessGame& g) {
  std::vector<int> seats;
  for (int player = 1; player <= 4; ++player) seats.push_back(g.Form->Pads.PadOf(player).value_or(0));
  return seats;
}

struct Input {
  std::optional<PadButton> Button;
  PadAxis Axis = PadLeftX;
  int Value = 0;
};

const std::vector<int> kClick = {sndClick};

}  // namespace

TEST(PadButtons, EachButtonAndStickDirectionTurnsOnItsActions) {
  // The controller is player 2's, so its states (7 forward, 8 left, 9 right)
  // differ from the menu's (0 up, 1 down, 2 left, 3 right, 16 select).
  struct Case {
    const char* Name;
    std::vector<Input> Inputs;
    std::vector<int> On;
  };
  const int full = PadAxisMax;
  const Case cases[] = {
      {"D-pad up", {{PadDpadUp}}, {isUp, 7}},
      {"D-pad down", {{PadDpadDown}}, {isDown}},
      {"D-pad left", {{PadDpadLeft}}, {isLeft, 8}},
      {"D-pad right", {{PadDpadRight}}, {isRight, 9}},
      {"A", {{PadA}}, {7, isSelect}},
      {"right trigger", {{std::nullopt, PadTriggerRight, full}}, {7}},
      {"left stick up", {{std::nullopt, PadLeftY, -32768}}, {isUp, 7}},
      {"left stick down", {{std::nullopt, PadLeftY, full}}, {isDown}},
      {"left stick left", {{std::nullopt, PadLeftX, -32768}}, {isLeft, 8}},
      {"left stick right", {{std::nullopt, PadLeftX, full}}, {isRight, 9}},
      {"left stick up and left", {{std::nullopt, PadLeftX, -23170}, {std::nullopt, PadLeftY, -23170}},
       {isUp, isLeft, 7, 8}},
      {"A with D-pad right", {{PadA}, {PadDpadRight}}, {isRight, 7, 9, isSelect}},
      {"buttons with no action",
       {{PadB}, {PadX}, {PadY}, {PadBack}, {PadGuide}, {PadStart}, {PadLeftStick}, {PadRightStick},
        {PadLeftShoulder}, {PadRightShoulder}},
       {}},
      {"right stick and left trigger",
       {{std::nullopt, PadRightX, full}, {std::nullopt, PadRightY, -32768}, {std::nullopt, PadTriggerLeft, full}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeadlessGame g;
    g.Pads.Connect();
    const std::int32_t pad = g.Pads.Connect();
    for (const Input& in : c.Inputs) {
      if (in.Button) g.Pads.Press(pad, *in.Button);
      else g.Pads.SetAxis(pad, in.Axis, in.Value);
    }
    EXPECT_EQ(StatesOn(g), c.On);
    EXPECT_FALSE(g.App.Terminated());
  }
}

TEST(PadButtons, EachControllerDrivesItsOwnPlayer) {
  for (int player = 1; player <= 4; ++player) {
    SCOPED_TRACE(player);
    HeadlessGame g;
    std::vector<std::int32_t> pads;
    for (int i = 0; i < 4; ++i) pads.push_back(g.Pads.Connect());
    const std::int32_t pad = pads[std::size_t(player - 1)];
    g.Pads.Press(pad, PadA);
    g.Pads.Press(pad, PadDpadLeft);
    EXPECT_EQ(StatesOn(g), (std::vector<int>{isLeft, ForwardState(player), TurnLeftState(player), isSelect}));
    g.Pads.Release(pad, PadA);
    g.Pads.Release(pad, PadDpadLeft);
    g.Pads.SetAxis(pad, PadLeftX, PadAxisMax);
    EXPECT_EQ(StatesOn(g), (std::vector<int>{isRight, TurnRightState(player)}));
  }
}

TEST(PadButtons, SticksAndTriggerCountOnlyBeyondTheirDeadZones) {
  struct Case {
    PadAxis Axis;
    int Value;
    std::vector<int> On;
  };
  const int stick = PadPlayers::StickDeadZone;
  const int trigger = PadPlayers::TriggerDeadZone;
  const Case cases[] = {
      {PadLeftX, stick, {}},       {PadLeftX, stick + 1, {isRight, 9}},
      {PadLeftX, -stick, {}},      {PadLeftX, -stick - 1, {isLeft, 8}},
      {PadLeftY, stick, {}},       {PadLeftY, stick + 1, {isDown}},
      {PadLeftY, -stick, {}},      {PadLeftY, -stick - 1, {isUp, 7}},
      {PadTriggerRight, trigger, {}}, {PadTriggerRight, trigger + 1, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("axis " + std::to_string(c.Axis) + " at " + std::to_string(c.Value));
    HeadlessGame g;
    g.Pads.Connect();
    const std::int32_t pad = g.Pads.Connect();
    g.Pads.SetAxis(pad, c.Axis, c.Value);
    EXPECT_EQ(StatesOn(g), c.On);
  }
  // A full push halfway between two directions counts as both.
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  g.Pads.SetAxis(pad, PadLeftX, 23170);
  g.Pads.SetAxis(pad, PadLeftY, 23170);
  EXPECT_EQ(StatesOn(g), (std::vector<int>{isDown, isRight, TurnRightState(1)}));
}

TEST(PadButtons, KeysAndControllersHoldTheSameStates) {
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  g.Keys.Press(VK_UP);  // player 1 forward and menu up, by key
  g.Pads.Press(pad, PadA);
  EXPECT_EQ(StatesOn(g), (std::vector<int>{isUp, 4, isSelect}));
  g.Keys.Release(VK_UP);
  EXPECT_EQ(StatesOn(g), (std::vector<int>{4, isSelect}));
  g.Pads.Release(pad, PadA);
  g.Keys.Press(VK_SPACE);
  EXPECT_EQ(StatesOn(g), (std::vector<int>{isSelect}));
}

TEST(PadButtons, NothingCountsWithoutFocus) {
  HeadlessGame g;
  g.Game().CurrentScreen = ssCredits;
  const std::int32_t pad = g.Pads.Connect();
  g.Keys.HasFocus = false;
  for (PadButton b : {PadA, PadB, PadBack, PadDpadUp}) g.Pads.Press(pad, b);
  g.Pads.SetAxis(pad, PadTriggerRight, PadAxisMax);
  EXPECT_EQ(StatesOn(g), std::vector<int>{});
  EXPECT_EQ(g.Game().CurrentScreen, ssCredits);  // B went unseen, and stays unseen
  g.Keys.HasFocus = true;
  EXPECT_EQ(StatesOn(g), (std::vector<int>{isUp, 4, isSelect}));
  EXPECT_EQ(g.Game().CurrentScreen, ssCredits);

  // A press made while the game sleeps in the background (no ticks run
  // then) is dropped when the focus comes back.
  g.Keys.HasFocus = false;
  g.Form->DXTimerDeactivate();
  g.Pads.Release(pad, PadB);
  g.Pads.Press(pad, PadB);
  g.Keys.HasFocus = true;
  g.Form->DXTimerActivate();
  g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssCredits);
}

TEST(PadPlayers, ControllersTakePlayersInTheOrderTheyArePluggedIn) {
  HeadlessGame g;
  // Two already connected when the game starts: in their order.
  const std::int32_t a = g.Pads.Connect();
  const std::int32_t b = g.Pads.Connect();
  g.Tick();
  EXPECT_EQ(Seats(g), (std::vector<int>{a, b, 0, 0}));
  const std::int32_t c = g.Pads.Connect();
  g.Tick();
  EXPECT_EQ(Seats(g), (std::vector<int>{a, b, c, 0}));

  // Pulling one out frees only its player; the others keep theirs.
  g.Pads.Disconnect(b);
  g.Tick();
  EXPECT_EQ(Seats(g), (std::vector<int>{a, 0, c, 0}));
  // The next plugged in takes the free player, then the next the last one.
  const std::int32_t d = g.Pads.Connect();
  g.Tick();
  EXPECT_EQ(Seats(g), (std::vector<int>{a, d, c, 0}));
  const std::int32_t e = g.Pads.Connect();
  const std::int32_t f = g.Pads.Connect();  // a fifth: nobody
  g.Tick();
  EXPECT_EQ(Seats(g), (std::vector<int>{a, d, c, e}));

  // A freed player waits for the next controller plugged in, not the fifth.
  g.Pads.Disconnect(a);
  g.Pads.Disconnect(c);
  g.Tick();
  EXPECT_EQ(Seats(g), (std::vector<int>{0, d, 0, e}));
  g.Pads.Press(f, PadA);
  EXPECT_EQ(StatesOn(g), std::vector<int>{});
  // Plugged in again under a new id, the lowest free player first.
  g.Pads.Disconnect(f);
  const std::int32_t f2 = g.Pads.Connect();
  const std::int32_t h = g.Pads.Connect();
  g.Tick();
  EXPECT_EQ(Seats(g), (std::vector<int>{f2, d, h, e}));
}

TEST(PadPlayers, PullingOutAControllerMidMatchStopsItsPlayerAndNothingElse) {
  HeadlessGame g;
  const std::int32_t one = g.Pads.Connect();
  const std::int32_t two = g.Pads.Connect();
  PlayMatchToTheEnd(g, 2, 0);
  g.SetFrame(100);
  g.Pads.Press(one, PadA);
  g.Pads.Press(two, PadA);
  g.Pads.Press(two, PadDpadLeft);
  g.Tick(3);
  const TPlayer& p2 = g.Game().Match->Players[1];
  ASSERT_EQ(StatesOn(g), (std::vector<int>{isLeft, 4, 7, 8, isSelect}));

  g.Pads.Disconnect(two);
  g.Tick();
  const double x = p2.X, y = p2.Y, angle = p2.Angle;
  g.Tick(5);
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
  EXPECT_EQ(g.Game().FrameCount, 110);
  EXPECT_EQ(p2.X, x);
  EXPECT_EQ(p2.Y, y);
  EXPECT_EQ(p2.Angle, angle);
  EXPECT_EQ(StatesOn(g), (std::vector<int>{4, isSelect}));
  // Plugged in again, it drives player 2 once more.
  const std::int32_t again = g.Pads.Connect();
  g.Pads.Press(again, PadA);
  EXPECT_EQ(StatesOn(g), (std::vector<int>{4, 7, isSelect}));
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
}

TEST(PadMenus, HeldDirectionMovesTheMarkEverySixthTickAsAKeyDoes) {
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  g.Pads.SetAxis(pad, PadLeftY, PadAxisMax);  // down, by the stick
  std::vector<std::pair<int, int>> moves;  // (FrameCount of the tick, row after it)
  int last = g.Game().MenuRow;
  for (int i = 0; i < 20; ++i) {
    const int frame = g.Game().FrameCount;
    g.Tick();
    if (g.Game().MenuRow != last) moves.emplace_back(frame, last = g.Game().MenuRow);
  }
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{6, 1}, {12, 2}, {18, 3}}));
}

TEST(PadMenus, AStartsTheChosenGame) {
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  g.Game().MenuRow = 1;
  g.Pads.Press(pad, PadA);
  g.Tick(7);
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
  EXPECT_EQ(g.Game().PlayerCount, 2);
}

TEST(PadMenus, BAndBackActAsEscapeExceptOnTheMenu) {
  struct Case {
    TScreenState From;
    bool NameEntry;
    TScreenState To;
    bool Click;
  };
  const Case cases[] = {
      {ssMenu, false, ssMenu, false},       {ssCredits, false, ssMenu, true},
      {ssResults, false, ssMenu, true},     {ssResults, true, ssResults, false},
      {ssMatch, false, ssMenu, true},
  };
  for (PadButton button : {PadB, PadBack}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("button " + std::to_string(button) + " on screen " + std::to_string(c.From) +
                   (c.NameEntry ? " in name entry" : ""));
      HeadlessGame g;
      const std::int32_t pad = g.Pads.Connect();
      if (c.From == ssMatch) {
        PlayMatchToTheEnd(g, 2, 3);
        g.SetFrame(50);  // well before full time: cut short
      }
      g.Game().CurrentScreen = c.From;
      g.Game().EnteringName = c.NameEntry;
      g.Form->DXWaveList.StartedLog.clear();
      // Pressed and let go between two ticks: the press is still seen, once.
      g.Pads.Press(pad, button);
      g.Pads.Release(pad, button);
      g.Tick();
      EXPECT_EQ(g.Game().CurrentScreen, c.To);
      EXPECT_FALSE(g.App.Terminated());
      EXPECT_EQ(g.Form->DXWaveList.StartedLog, c.Click ? kClick : std::vector<int>{});
      if (c.From == ssMatch) {
        EXPECT_FALSE(g.Game().Match);
      }
    }
  }
}

TEST(PadMenus, HeldBActsOnceAndNeverQuits) {
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  g.Game().CurrentScreen = ssCredits;
  g.Pads.Press(pad, PadB);
  g.Tick(60);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_FALSE(g.App.Terminated());
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, kClick);
  // Not even pressed again on the menu.
  g.Pads.Release(pad, PadB);
  g.Pads.Press(pad, PadB);
  g.Tick(2);
  EXPECT_FALSE(g.App.Terminated());
}

TEST(PadMenus, TheAThatDroveToTheEndOfAMatchMustBeLetGoBeforeItLeavesTheResults) {
  HeadlessGame g;
  const std::int32_t one = g.Pads.Connect();
  const std::int32_t two = g.Pads.Connect();
  g.Pads.Press(one, PadA);  // both players drive forward to the end
  g.Pads.Press(two, PadA);
  PlayMatchToTheEnd(g, 2, 3);
  g.Tick(30);
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  g.Pads.Release(one, PadA);
  g.Tick(30);
  EXPECT_EQ(g.Game().CurrentScreen, ssResults);
  g.Pads.Press(one, PadA);  // pressed afresh
  g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
}

TEST(PadMenus, BLeavesAMatchWithoutTheHeldAStartingTheNext) {
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  PlayMatchToTheEnd(g, 2, 0);
  g.SetFrame(100);
  g.Pads.Press(pad, PadA);
  g.Tick(3);
  g.Pads.Press(pad, PadB);
  g.Tick(20);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  g.Pads.Release(pad, PadA);
  g.Tick();
  g.Pads.Press(pad, PadA);
  g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
}

TEST(PadMenus, AConfirmsANewRecordsNameTypedOnTheKeyboard) {
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  g.Pads.Press(pad, PadA);
  ReachNameEntry(g);
  g.Tick(10);  // the A held over from the match confirms nothing
  ASSERT_TRUE(g.Game().EnteringName);
  TypeText(g, "Pad");
  g.Pads.Release(pad, PadA);
  g.Tick();
  g.Pads.Press(pad, PadA);
  g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Game().HighScoreText, FormatPercent1(g.Game().Results[0].Percent) + "% (Pad)");
}
