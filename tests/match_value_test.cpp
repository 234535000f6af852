// The match as a value: a copy is a snapshot that the original's later
// steps never touch, assigning it back restores the match exactly, and the
// hash tells copies that agree from copies that do not.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "replay_pilot.h"

namespace {

// The pilot's input for the match's next tick.
TTickInput PilotInput(const TMatch& m) {
  // Only players 1..PlayerCount get a pilot decision; the other slots keep their default input.
  TTickInput in;
  for (int n = 1; n <= m.PlayerCount; ++n) {
    const Decision d = Pilot(m, n, m.FrameCount);
    in.Players[std::size_t(n - 1)] = {d.Forward, d.Left, d.Right};
  }
  return in;
}

TMatch NewMatch(int players, std::uint64_t seed) {
  HeadlessGame g;
  TRandom random;
  // A fixed seed makes the match and every pilot decision repeatable.
  random.Seed(seed);
  return StartMatch(players, true, random, g.Form->Floor);
}

TEST(MatchValue, ARestoredSnapshotStepsAsTheOriginalDid) {
  TMatch m = NewMatch(4, 7);
  for (int i = 0; i < 2000; ++i) StepMatch(m, PilotInput(m));
  // The copy shares canvas rows with the original until the original paints over them.
  const TMatch snapshot = m;
  const std::uint64_t atSnapshot = MatchHash(snapshot);

  // These are the hashes after each of the original's next 1500 steps, kept for the replay from
  // the snapshot.
  std::vector<std::uint64_t> hashes;
  for (int i = 0; i < 1500; ++i) {
    StepMatch(m, PilotInput(m));
    hashes.push_back(MatchHash(m));
  }
  // The original's steps painted rows the snapshot shares: it is unchanged.
  EXPECT_EQ(MatchHash(snapshot), atSnapshot);
  EXPECT_NE(MatchHash(m), atSnapshot);

  const TMatch ahead = m;
  // Assigning the snapshot back must bring the match to exactly the hashed state.
  m = snapshot;
  EXPECT_EQ(MatchHash(m), atSnapshot);
  for (int i = 0; i < 1500; ++i) {
    StepMatch(m, PilotInput(m));
    // Each restored step must reproduce the original's hash; the message reports the frame of the
    // tick just stepped.
    ASSERT_EQ(MatchHash(m), hashes[std::size_t(i)]) << "tick " << m.FrameCount - 1;
  }
  // Beyond the hash, the canvas, players, power-up and view are compared directly with the copy
  // taken before restoring.
  EXPECT_TRUE(m.Canvas.SamePixels(ahead.Canvas));
  EXPECT_EQ(m.Players, ahead.Players);
  EXPECT_EQ(m.CurrentPowerUp, ahead.CurrentPowerUp);
  EXPECT_EQ(m.View, ahead.View);
}

TEST(MatchValue, HashSeesEveryKindOfDifference) {
  const TMatch base = NewMatch(2, 3);
  const std::uint64_t h = MatchHash(base);
  // A plain copy hashes the same as the match it was copied from.
  EXPECT_EQ(MatchHash(TMatch(base)), h);
  struct Case {
    const char* Name;
    void (*Change)(TMatch&);
  };
  // Each change alters one part of the state: a pixel, a one-bit position change, player effects,
  // the clock, the power-up, the generator, the mode or the last inputs.
  const Case cases[] = {
      {"one pixel", [](TMatch& m) { m.Canvas.SetPixel(639, 479, PlayerColors[2]); }},
      {"a position by one bit", [](TMatch& m) { m.Players[1].X = std::nextafter(m.Players[1].X, 1e9); }},
      {"an effect's end", [](TMatch& m) { m.Players[0].EffectEndFrame = 5; }},
      {"the star animation", [](TMatch& m) { m.Players[3].StarsReverse = true; }},
      {"the clock", [](TMatch& m) { ++m.FrameCount; }},
      {"a power-up", [](TMatch& m) { m.CurrentPowerUp = TPowerUp{26, 37, pkThick, 0, 0}; }},
      {"the generator", [](TMatch& m) { m.RandomGenerator.Random(10); }},
      {"funny mode", [](TMatch& m) { m.FunnyMode = !m.FunnyMode; }},
      {"what a player held", [](TMatch& m) { m.LastInputs[3].Right = true; }},
  };
  for (const Case& c : cases) {
    TMatch changed = base;
    c.Change(changed);
    EXPECT_NE(MatchHash(changed), h) << c.Name;
  }
}

TEST(MatchValue, StepsOfAnEndedMatchDoNothing) {
  TMatch m = NewMatch(2, 1);
  TTickInput leave;
  leave.Leave = true;
  // A leave input ends the match early within that same step.
  EXPECT_EQ(StepMatch(m, leave).Ended, TMatchEnd::Early);
  const std::uint64_t h = MatchHash(m);
  const TStepEvents again = StepMatch(m, PilotInput(m));
  // Once ended, further steps report no end and leave the hash unchanged.
  EXPECT_EQ(again.Ended, TMatchEnd::None);
  EXPECT_EQ(MatchHash(m), h);
}

}  // namespace
