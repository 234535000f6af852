// Computer players: a choice is a pure function of the match, the seat and
// the level (the same from a copy, after a restore, and whatever the
// match's own generator holds); each level plays as it says; hard keeps
// clear of other brushes and goes for a power-up worth the detour.
#include <gtest/gtest.h>

#include <numbers>

#include "assets/catalogue.h"
#include "match/computer_player.h"
#include "match/match.h"

namespace {

constexpr TComputerLevel kLevels[] = {TComputerLevel::Easy, TComputerLevel::Normal, TComputerLevel::Hard};

TMatch NewMatch(int players, std::uint64_t seed) {
  static const SharedSurface floor = GameFloor();
  TRandom random;
  random.Seed(seed);
  return StartMatch(players, false, random, floor);
}

// Every seat of the match played by a computer at `levels`.
TTickInput ComputersInput(const TMatch& m, const std::vector<TComputerLevel>& levels) {
  TTickInput in;
  for (int n = 1; n <= m.PlayerCount; ++n)
    in.Players[std::size_t(n - 1)] = ComputerInput(m, n, levels[std::size_t(n - 1)]);
  return in;
}

// Plays `ticks` ticks (to the end at most); returns the bounces.
int Play(TMatch& m, const std::vector<TComputerLevel>& levels, int ticks) {
  int bounces = 0;
  for (int i = 0; i < ticks && m.Ended == TMatchEnd::None; ++i) bounces += StepMatch(m, ComputersInput(m, levels)).Bounces;
  return bounces;
}

TEST(ComputerPlayer, AChoiceDependsOnTheMatchAloneAndSurvivesARestore) {
  const std::vector<TComputerLevel> levels = {TComputerLevel::Easy, TComputerLevel::Normal, TComputerLevel::Hard,
                                              TComputerLevel::Hard};
  TMatch m = NewMatch(4, 5);
  Play(m, levels, 1700);  // past the first power-up's spawn
  const TMatch snapshot = m;
  std::vector<TTickInput> inputs;
  std::vector<std::uint64_t> hashes;
  for (int i = 0; i < 600; ++i) {
    inputs.push_back(ComputersInput(m, levels));
    // A copy chooses the same; so does one whose generator holds anything
    // else: a computer never reads it.
    TMatch copy = m;
    EXPECT_EQ(ComputersInput(copy, levels), inputs.back()) << "tick " << m.FrameCount;
    copy.RandomGenerator = TRandom::FromState(copy.RandomGenerator.State() ^ 0x5DEECE66DULL);
    ASSERT_EQ(ComputersInput(copy, levels), inputs.back()) << "tick " << m.FrameCount;
    StepMatch(m, inputs.back());
    hashes.push_back(MatchHash(m));
  }
  // Restored, the computers choose again what they chose, tick by tick.
  m = snapshot;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    ASSERT_EQ(ComputersInput(m, levels), inputs[i]) << "tick " << m.FrameCount;
    StepMatch(m, inputs[i]);
    ASSERT_EQ(MatchHash(m), hashes[i]);
  }
  // And they did play: every seat held forward most of the time.
  for (int n = 0; n < 4; ++n) {
    int forward = 0;
    for (const TTickInput& in : inputs) forward += in.Players[std::size_t(n)].Forward;
    EXPECT_GT(forward, 400) << "seat " << n + 1;
  }
}

TEST(ComputerPlayer, EachLevelPaintsTheSoloFloorAndHardMost) {
  double painted[3] = {};
  for (int i = 0; i < 3; ++i) {
    TMatch m = NewMatch(1, 11);
    Play(m, {kLevels[i]}, 1 << 20);
    ASSERT_EQ(m.Ended, TMatchEnd::FullTime);
    painted[i] = m.Results[0].Percent;
  }
  EXPECT_GT(painted[0], 40.0) << "easy";
  EXPECT_GT(painted[1], 70.0) << "normal";
  EXPECT_GT(painted[2], 85.0) << "hard";
  EXPECT_GT(painted[2], painted[0]);
}

TEST(ComputerPlayer, EasyReactsAThirdOfASecondLateAtTheEarliest) {
  TMatch m = NewMatch(2, 3);
  int lastChange = -100, changes = 0;  // the first choice may come at once
  TPlayerInput last;
  while (m.Ended == TMatchEnd::None && m.FrameCount < 3000) {
    const TPlayerInput in = ComputerInput(m, 1, TComputerLevel::Easy);
    if (!(in == last)) {
      EXPECT_GE(m.FrameCount - lastChange, 10) << "tick " << m.FrameCount;
      lastChange = m.FrameCount;
      ++changes;
    }
    last = in;
    TTickInput tick;
    tick.Players[0] = in;
    StepMatch(m, tick);
  }
  EXPECT_GT(changes, 50) << "it wanders";
}

// Player 1 at (x, y) heading `angle`; player 2 standing where player 1
// would run into it when driving straight on.
TMatch HeadOn() {
  TMatch m = NewMatch(2, 1);
  m.Players[0].X = 100;
  m.Players[0].Y = 200;
  m.Players[0].Angle = 0;
  m.Players[1].X = 220;
  m.Players[1].Y = 200;
  return m;
}

TEST(ComputerPlayer, HardKeepsClearOfABrushInItsWay) {
  TMatch straight = HeadOn();
  int bounces = 0;
  TTickInput on;
  on.Players[0].Forward = true;
  for (int i = 0; i < 40; ++i) bounces += StepMatch(straight, on).Bounces;
  ASSERT_GT(bounces, 0) << "straight on it would bounce";

  TMatch hard = HeadOn();
  bounces = 0;
  for (int i = 0; i < 40; ++i) {
    TTickInput in;
    in.Players[0] = ComputerInput(hard, 1, TComputerLevel::Hard);
    bounces += StepMatch(hard, in).Bounces;
  }
  EXPECT_EQ(bounces, 0);
  EXPECT_GT(hard.Players[0].X, 150) << "and goes on";
}

TEST(ComputerPlayer, HardTakesAPowerUpWorthTheDetour) {
  TMatch m = NewMatch(1, 1);
  // Facing away from a thick brush's bucket 150 pixels behind it.
  m.Players[0].X = 300;
  m.Players[0].Y = 150;
  m.Players[0].Angle = std::numbers::pi;
  m.CurrentPowerUp = TPowerUp{26, 37, pkThick, 450, 170};
  m.FrameCount = 100;
  int takenAt = 0;
  for (int i = 0; i < 150 && !takenAt; ++i) {
    TTickInput in;
    in.Players[0] = ComputerInput(m, 1, TComputerLevel::Hard);
    if (StepMatch(m, in).PickedBy == 1) takenAt = i + 1;
  }
  EXPECT_GT(takenAt, 0);
  EXPECT_TRUE(m.Players[0].Thick);
}

TEST(ComputerPlayer, HardBeatsEasyOneAgainstOne) {
  TMatch m = NewMatch(2, 8);
  Play(m, {TComputerLevel::Easy, TComputerLevel::Hard}, 1 << 20);
  ASSERT_EQ(m.Ended, TMatchEnd::FullTime);
  EXPECT_EQ(m.WinnerIndex, 2) << m.Results[0].Percent << " against " << m.Results[1].Percent;
}

TEST(ComputerPlayer, OnlyASeatInTheMatchPlays) {
  for (TComputerLevel level : kLevels) {
    TMatch m = NewMatch(2, 1);
    EXPECT_EQ(ComputerInput(m, 3, level), TPlayerInput{});
    EXPECT_EQ(ComputerInput(m, 0, level), TPlayerInput{});
    // Seat 2 sets off within a third of a second.
    for (int i = 0; i < 10; ++i) {
      TTickInput in;
      in.Players[1] = ComputerInput(m, 2, level);
      StepMatch(m, in);
    }
    EXPECT_NE(m.Players[1].X, NewMatch(2, 1).Players[1].X) << int(level);
  }
}

}  // namespace
