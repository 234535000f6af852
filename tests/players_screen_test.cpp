// The Players screen on the headless game: F2 opens it and Escape returns to
// the menu as it was left; a key slot takes the keys pressed, refuses
// another player's key with a message, and the rebound key drives its player
// in a match while the old one no longer does; seats step through the
// computer's levels; leaving tells the form's listener once a choice changed.
#include <gtest/gtest.h>

#include <vector>

#include "headless_game.h"
#include "shell/input_bindings.h"
#include "shell/key_bindings.h"

namespace {

std::vector<TColor> Pixels(const Surface& s) { return {s.Data(), s.Data() + 640 * 480}; }

// Holds `vk` until `done`, then lets it go and ticks it off.
template <class Done>
void HoldUntil(HeadlessGame& g, int vk, Done done) {
  g.Keys.Press(vk);
  for (int i = 0; i < 60 && !done(); ++i) g.Tick();
  g.Keys.Release(vk);
  g.Tick();
  ASSERT_TRUE(done());
}

struct Remembered {
  int Calls = 0;
  TPlayerChoice Last;
};

void OpenPlayers(HeadlessGame& g) {
  g.KeyDown(VK_F2);
  ASSERT_EQ(g.Game().CurrentScreen, ssPlayers);
  g.Tick(7);
}

// One action of the screen: holds the key until the screen takes it.
void Move(HeadlessGame& g, int vk) {
  const std::int32_t before = g.Game().LastInputFrame;
  HoldUntil(g, vk, [&] { return g.Game().LastInputFrame != before; });
}

// Moves the mark Down `down` times and Right `right` times, then selects.
void Pick(HeadlessGame& g, int down, int right) {
  for (int i = 0; i < down; ++i) Move(g, VK_DOWN);
  for (int i = 0; i < right; ++i) Move(g, VK_RIGHT);
  Move(g, VK_SPACE);
}

}  // namespace

TEST(PlayersScreen, F2OpensItAndEscapeReturnsToTheSameMenu) {
  HeadlessGame g;
  g.Video.KeepFrames = true;
  g.Game().MenuRow = 2;
  g.Tick(3);
  const std::vector<TColor> menu = Pixels(g.Video.LastFrame);
  OpenPlayers(g);
  EXPECT_NE(Pixels(g.Video.LastFrame), menu);
  // The keys held now show at once.
  const std::vector<TColor> idle = Pixels(g.Video.LastFrame);
  g.Keys.Press('W');
  g.Tick();
  EXPECT_NE(Pixels(g.Video.LastFrame), idle);
  g.Keys.Release('W');
  g.Tick();
  EXPECT_EQ(Pixels(g.Video.LastFrame), idle);

  g.KeyDown(VK_ESCAPE);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  g.Tick();
  EXPECT_EQ(Pixels(g.Video.LastFrame), menu);
  EXPECT_EQ(g.Game().MenuRow, 2);
  EXPECT_FALSE(g.Form->Application.Terminated()) << "Escape on the screen never quits";

  // F2 does nothing on other screens.
  g.Game().CurrentScreen = ssCredits;
  g.KeyDown(VK_F2);
  EXPECT_EQ(g.Game().CurrentScreen, ssCredits);
}

TEST(PlayersScreen, AReboundKeyDrivesItsPlayerAndTheOldOneNoLonger) {
  HeadlessGame g;
  Remembered remembered;
  g.Form->RememberPlayers = [&](const TPlayerChoice& c) {
    ++remembered.Calls;
    remembered.Last = c;
  };
  OpenPlayers(g);
  Pick(g, 1, 1);  // player 2's forward
  // Space, which started listening, is still held by nobody: Q is refused.
  g.KeyDown('Q');
  EXPECT_EQ(g.Form->Players.Keys.Of({2, TKeyAction::Forward}), (TSlotKeys{'A', 'S'}));
  g.KeyDown('W');
  g.KeyDown('Q');
  g.KeyDown('E');
  EXPECT_EQ(g.Form->Players.Keys.Of({2, TKeyAction::Forward}), (TSlotKeys{'W', 'E'}));
  g.KeyDown(VK_ESCAPE);  // ends listening, stays on the screen
  EXPECT_EQ(g.Game().CurrentScreen, ssPlayers);
  EXPECT_EQ(remembered.Calls, 0);
  g.KeyDown(VK_ESCAPE);
  ASSERT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(remembered.Calls, 1);
  EXPECT_EQ(remembered.Last.Keys.Of({2, TKeyAction::Forward}), (TSlotKeys{'W', 'E'}));

  g.Game().MenuRow = 1;
  g.Tick(7);
  HoldUntil(g, VK_SPACE, [&] { return g.Game().CurrentScreen == ssMatch; });
  g.Keys.Press('W');
  g.Form->DXInput.Update();
  EXPECT_TRUE(g.Form->ReadTickInput().Players[1].Forward);
  g.Keys.Release('W');
  g.Keys.Press('A');
  g.Form->DXInput.Update();
  EXPECT_FALSE(g.Form->ReadTickInput().Players[1].Forward);
}

TEST(PlayersScreen, RefusalsSayWhyAndTheEntriesSetSeatsAndKeySets) {
  HeadlessGame g;
  OpenPlayers(g);
  Move(g, VK_RIGHT);
  Move(g, VK_RIGHT);  // player 1's turn left
  g.Keys.Press(VK_SPACE);
  for (int i = 0; i < 60 && !g.Form->PlayersScreen().Listening; ++i) g.Tick();
  ASSERT_TRUE(g.Form->PlayersScreen().Listening);
  g.KeyDown(VK_SPACE);  // the select's own key, still held: not taken
  EXPECT_EQ(g.Form->Players.Keys, DefaultKeyBindings());
  g.Keys.Release(VK_SPACE);
  g.Tick();
  g.KeyDown('Q');
  EXPECT_EQ(g.Form->Players.Keys, DefaultKeyBindings());
  EXPECT_NE(g.Form->PlayersScreen().Message.find("player 2's turn left"), std::string::npos)
      << g.Form->PlayersScreen().Message;
  g.KeyDown('F');
  EXPECT_FALSE(g.Game().ShowFPS) << "a listening slot takes F";
  EXPECT_NE(g.Form->PlayersScreen().Message.find("the game's own key"), std::string::npos);
  g.KeyDown(VK_SPACE);  // let go since: now it binds, in place of Left and Enter
  EXPECT_EQ(g.Form->Players.Keys.Of({1, TKeyAction::Left}), (TSlotKeys{VK_SPACE}));
  g.KeyDown(VK_ESCAPE);
  g.Tick();

  // Player 3's seat: controller, then the computer at each level.
  Move(g, VK_LEFT);
  Move(g, VK_LEFT);
  Pick(g, 2, 0);
  EXPECT_EQ(g.Form->Seats.Seat[2], TSeatKind::Controller);
  Pick(g, 0, 0);
  EXPECT_EQ(g.Form->Seats.Seat[2], TSeatKind::ComputerEasy);
  EXPECT_EQ(g.Form->Players.Seats.Seat[2], g.Form->Seats.Seat[2]);

  // Laptop, then Reset, on the row below the players.
  Pick(g, 2, 1);
  EXPECT_EQ(g.Form->Players.Keys, LaptopKeyBindings());
  Move(g, VK_LEFT);
  Pick(g, 0, 0);
  EXPECT_EQ(g.Form->Players.Keys, DefaultKeyBindings());
  // Back, the third entry, leaves.
  Pick(g, 0, 2);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
}

TEST(PlayersScreen, AControllerDrivesItAndBLeaves) {
  HeadlessGame g;
  g.Video.KeepFrames = true;
  const std::int32_t pad = g.Pads.Connect();
  g.Tick(7);
  const std::vector<TColor> menu = Pixels(g.Video.LastFrame);
  OpenPlayers(g);
  const std::vector<TColor> opened = Pixels(g.Video.LastFrame);
  // The seat shows the controller that drives player 1.
  HeadlessGame plain;
  plain.Video.KeepFrames = true;
  OpenPlayers(plain);
  EXPECT_NE(Pixels(plain.Video.LastFrame), opened);

  // A on player 1's seat: the controller's seat.
  g.Pads.Press(pad, PadA);
  for (int i = 0; i < 60 && g.Form->Seats.Seat[0] == TSeatKind::Keyboard; ++i) g.Tick();
  g.Pads.Release(pad, PadA);
  EXPECT_EQ(g.Form->Seats.Seat[0], TSeatKind::Controller);
  g.Tick(7);
  // D-pad down moves the mark to player 2.
  g.Pads.Press(pad, PadDpadDown);
  for (int i = 0; i < 60 && g.Form->PlayersScreen().Row == 0; ++i) g.Tick();
  g.Pads.Release(pad, PadDpadDown);
  EXPECT_EQ(g.Form->PlayersScreen().Row, 1);
  g.Pads.Press(pad, PadB);
  g.Tick();
  g.Pads.Release(pad, PadB);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  g.Tick();
  EXPECT_EQ(Pixels(g.Video.LastFrame), menu);
}
