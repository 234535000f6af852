// Computer seats in the game: a war started from the menu plays its
// computer seats with computers (whatever their keys hold) and people in
// the others, to the results, recorded as a replay that verifies and names
// each seat; seats beyond the player count stay empty; a computer in seat
// 1 plays the solo game for show and keeps no record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/catalogue.h"
#include "assets/catalogue_index.h"
#include "headless_game.h"
#include "replay/replay_check.h"
#include "shell/input_bindings.h"

namespace {

// From the menu's first item, Down to "`players`P Game" and select it.
void StartFromMenu(HeadlessGame& g, int players) {
  g.Form->RandomGenerator.Seed(77);
  g.Game().MenuRow = players - 1;
  g.Keys.Press(VK_SPACE);
  while (g.Game().CurrentScreen == ssMenu) g.Tick();
  g.Keys.Release(VK_SPACE);
  ASSERT_EQ(g.Game().CurrentScreen, ssMatch);
  ASSERT_EQ(g.Game().Match->PlayerCount, players);
}

TReplay KeptReplay(HeadlessGame& g) {
  EXPECT_EQ(g.Replays.Replays.size(), 1u);
  if (g.Replays.Replays.empty()) return {};
  const TReplayRead read = DecodeReplay(g.Replays.Replays.back().Bytes);
  EXPECT_TRUE(read.Replay) << read.Error;
  return read.Replay ? *read.Replay : TReplay{};
}

TEST(ComputerSeats, AWarWithThreeComputersPlaysToTheResultsAndItsReplayVerifies) {
  HeadlessGame g;
  g.Form->Seats.Seat[1] = TSeatKind::ComputerEasy;
  g.Form->Seats.Seat[2] = TSeatKind::ComputerNormal;
  g.Form->Seats.Seat[3] = TSeatKind::ComputerHard;
  StartFromMenu(g, 4);
  // Player 1 drives a circle; player 2's keys are held too, and ignored.
  g.Keys.Press(VK_UP);
  g.Keys.Press(VK_RIGHT);
  g.Keys.Press('A');
  g.Keys.Press('Q');
  g.Form->DXInput.Update();
  bool seat2Differs = false;
  while (g.Game().CurrentScreen == ssMatch) {
    const TTickInput in = g.Form->ReadTickInput();
    EXPECT_EQ(in.Players[0], (TPlayerInput{true, false, true}));
    EXPECT_EQ(in.Players[1], ComputerInput(*g.Game().Match, 2, TComputerLevel::Easy));
    seat2Differs |= !(in.Players[1] == TPlayerInput{true, true, false});
    g.Tick();
  }
  EXPECT_TRUE(seat2Differs) << "seat 2 follows the computer, not its keys";
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  for (int n = 2; n <= 4; ++n) EXPECT_GT(g.Game().Results[std::size_t(n - 1)].Percent, 5.0) << "seat " << n;

  const TReplay replay = KeptReplay(g);
  EXPECT_EQ(replay.Seats, (std::array{TSeatKind::Keyboard, TSeatKind::ComputerEasy, TSeatKind::ComputerNormal,
                                      TSeatKind::ComputerHard}));
  EXPECT_EQ(replay.Inputs.size(), 8999u);
  // Played again from its inputs alone, as --verify does.
  const TReplayCheck check = CheckReplay(replay, GameFloor());
  EXPECT_TRUE(check.HashesMatch) << "first at tick " << check.FirstBadTick;
  EXPECT_TRUE(check.EndMatches);
  EXPECT_EQ(check.HashesChecked, int(replay.Hashes.size()));
  EXPECT_GT(check.HashesChecked, 250);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(check.Final.Results[std::size_t(n - 1)].PixelCount, g.Game().Results[std::size_t(n - 1)].PixelCount);
}

TEST(ComputerSeats, SeatsBeyondThePlayerCountStayEmpty) {
  HeadlessGame g;
  g.Form->Seats.Seat[2] = TSeatKind::ComputerHard;
  StartFromMenu(g, 2);
  g.Tick(30);
  EXPECT_EQ(g.Form->ReadTickInput().Players[2], TPlayerInput{});
  g.KeyDown(VK_ESCAPE);
  const TReplay replay = KeptReplay(g);
  EXPECT_EQ(replay.Seats[1], TSeatKind::Keyboard);
  EXPECT_EQ(replay.Seats[2], TSeatKind::Open);
}

TEST(ComputerSeats, AComputerPlaysTheSoloGameForShowAndKeepsNoRecord) {
  HeadlessGame g;
  const std::string record = g.OwnDir->Path() + "/highscore.dat";
  g.Form->Seats.Seat[0] = TSeatKind::ComputerHard;
  StartFromMenu(g, 1);
  g.Keys.Press(VK_LEFT);  // player 1's keys count for nothing
  while (g.Game().CurrentScreen == ssMatch) g.Tick();
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  EXPECT_GT(g.Game().Results[0].Percent, 50.0) << "it played";
  EXPECT_FALSE(g.Game().EnteringName);
  EXPECT_EQ(g.Game().HighScorePixels, 0);
  EXPECT_EQ(g.Game().HighScoreText, "0.0% (Inkmonger)");
  const auto& sounds = g.Form->DXWaveList.StartedLog;
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), sndTada), 0);
  // Select leaves the results for the menu, and nothing is saved.
  g.Keys.Release(VK_LEFT);
  g.Keys.Press(VK_SPACE);
  for (int i = 0; i < 20 && g.Game().CurrentScreen == ssResults; ++i) g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_FALSE(std::filesystem::exists(record));

  const TReplay replay = KeptReplay(g);
  EXPECT_FALSE(g.Replays.Replays.back().Record);
  EXPECT_EQ(replay.Seats[0], TSeatKind::ComputerHard);

  // The same game played by a person sets a record.
  HeadlessGame person;
  StartFromMenu(person, 1);
  person.Keys.Press(VK_UP);
  while (person.Game().CurrentScreen == ssMatch) person.Tick();
  EXPECT_TRUE(person.Game().EnteringName);
}

}  // namespace
