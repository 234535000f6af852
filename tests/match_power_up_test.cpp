/*
 * Tests how a power-up is drawn from the match's generator, who picks it up, what each kind does
 * to the players, and when new ones spawn. Each test builds a MatchGame fixture and drives one
 * piece directly: NewPowerUp, the pickup pass, Apply, PowerUpSpawn, or whole ticks through Update,
 * Draw and Tick. Where randomness matters, a copy of RandomGenerator is taken first, so its draws
 * predict what the real call will produce. PutPowerUp places an icon without touching the
 * generator, which keeps later draws unchanged.
 */
#include <gtest/gtest.h>

#include <set>

#include "match_fixture.h"

namespace {

// The sizes of the four icons, by kind.
constexpr int kIconW[4] = {26, 28, 40, 43};
constexpr int kIconH[4] = {37, 37, 22, 43};

TEST(PowerUp, ConstructionDrawsKindThenXThenYAndClamps) {
  for (int players : {1, 2, 4}) {
    SCOPED_TRACE(players);
    MatchGame g(players, 77);
    std::set<int> kinds;
    bool atRight = false, atBottom = false;
    // The seed of 77 is fixed, so the 3000 draws are the same on every run. That is enough to
    // produce every allowed kind and to clamp at both the right and the bottom edge at least once.
    for (int n = 0; n < 3000; ++n) {
      // A copy of the generator predicts the draws.
      TRandom probe = g.M().RandomGenerator;
      // The probe draws in the same order NewPowerUp must use: kind first, then x, then y. With
      // one player, a pkNoPaint kind is redrawn until another kind comes up.
      int kind = probe.Random(4);
      while (players <= 1 && kind == pkNoPaint) kind = probe.Random(4);
      const int x = probe.Random(640);
      const int y = probe.Random(400);

      const TPowerUp p = NewPowerUp(g.M().RandomGenerator, players, g.M().Sizes);
      ASSERT_EQ(p.Kind, kind);
      ASSERT_EQ(p.Width, kIconW[kind]);
      ASSERT_EQ(p.Height, kIconH[kind]);
      // The icon is pulled back inside the 640-wide field. For example, kind 3 (43 wide) drawn at
      // x 620 becomes min(620, 597) = 597.
      ASSERT_EQ(p.X, std::min(x, 640 - p.Width));
      // The field is 400 rows high. For example, kind 2 (22 high) drawn at y 390 lands at 378.
      ASSERT_EQ(p.Y, std::min(y, 400 - p.Height));
      const TRect b = p.GetBounds();
      ASSERT_EQ(b.Left, p.X);
      ASSERT_EQ(b.Top, p.Y);
      ASSERT_EQ(b.Right, p.X + p.Width);
      ASSERT_EQ(b.Bottom, p.Y + p.Height);
      kinds.insert(kind);
      atRight |= p.X == 640 - p.Width;
      atBottom |= p.Y == 400 - p.Height;
    }
    // A one-player match can never produce pkNoPaint, so only three kinds appear; with two or more
    // players all four appear.
    EXPECT_EQ(kinds.size(), players == 1 ? 3u : 4u);
    EXPECT_EQ(kinds.count(pkNoPaint), players == 1 ? 0u : 1u);
    EXPECT_TRUE(atRight && atBottom);
  }
}

// Places a power-up of `kind` at (x, y) without drawing from the generator.
void PutPowerUp(MatchGame& g, TPowerUpKind kind, int x, int y) {
  // Assigning a default TPowerUp engages the optional, so the dereference on the next line is
  // valid.
  g.M().CurrentPowerUp = TPowerUp{};
  TPowerUp& p = *g.M().CurrentPowerUp;
  p.Kind = kind;
  p.Width = kIconW[kind];
  p.Height = kIconH[kind];
  p.X = x;
  p.Y = y;
}

TEST(PowerUp, PickupGoesToTheLowestNumberedOverlappingPlayer) {
  struct Case {
    const char* Name;
    int Players;
    double P2X, P3X;  // both at Y 100: contact box rows 127..142
    int IconX;        // icon at Y 120
    int Taker;        // 0: nobody
  };
  // A player at X has a contact box spanning columns X to X+28. An icon at 120 with pkSpeed's
  // width of 43 spans 120..163. Boxes that only touch the icon's edge, such as 92..120 or
  // 163..191, do not pick it up.
  const Case cases[] = {
      {"2 and 3 both overlap: 2 takes it", 4, 100, 110, 120, 2},
      {"only 3 overlaps", 4, 10, 110, 120, 3},
      {"box right edge on the icon's left edge", 4, 10, 92, 120, 0},  // 3's box ends at 120
      {"box left edge on the icon's right edge", 4, 10, 163, 120, 0},  // icon ends at 163
      {"player 3 is not in a two-player match", 2, 10, 110, 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchGame g(c.Players);
    g.Place(2, c.P2X, 100);
    g.Place(3, c.P3X, 100);
    PutPowerUp(g, pkSpeed, c.IconX, 120);
    g.Pass(PickupPass);
    // A taken power-up is removed from the match; an untaken one stays.
    EXPECT_EQ(!g.M().CurrentPowerUp, c.Taker != 0);
    // pkSpeed raises the taker's speed from 1.0 to 2.0; every other player keeps 1.0.
    for (int n = 2; n <= 3; ++n) EXPECT_EQ(g.P(n).Speed, n == c.Taker ? 2.0 : 1.0) << n;
  }
}

TEST(PowerUp, EachKindGivesItsEffectAndSound) {
  struct Case {
    TPowerUpKind Kind;
    int Sound;
    int WantEnd;
    bool WantThick;
    double WantSpeed;
    int WantStarFrame;
  };
  // Starting at frame 1000, most effects end 900 ticks later, at 1900. Spray ends 18 ticks later,
  // at 1018, and starts its stars at frame 17.
  const Case cases[] = {
      {pkThick, sndPaint, 1900, true, 0.5, 0},
      {pkNoPaint, sndNoPaint, 1900, false, 0.5, 0},
      {pkSpray, sndThud, 1018, false, 0.5, 17},
      {pkSpeed, sndSpeed, 1900, false, 2.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kind);
    MatchGame g(3);
    g.SetFrame(1000);
    TPlayer& picker = g.P(2);
    // A slowed, disabled picker: kinds that leave Speed alone keep it at 0.5.
    picker.Speed = 0.5;
    picker.NoPaint = picker.ShowDisabled = true;
    picker.StarsReverse = true;
    g.Sounds().clear();
    g.Apply(c.Kind, picker);
    // Each kind plays exactly one sound, and only that sound.
    EXPECT_EQ(g.Sounds(), std::vector<int>{c.Sound});
    EXPECT_EQ(picker.EffectEndFrame, c.WantEnd);
    EXPECT_EQ(picker.Thick, c.WantThick);
    EXPECT_EQ(picker.Speed, c.WantSpeed);
    // Every kind lifts the picker's own NoPaint and disabled look, and starts the stars running
    // forward.
    EXPECT_FALSE(picker.NoPaint);
    EXPECT_FALSE(picker.ShowDisabled);
    EXPECT_TRUE(picker.ShowStars);
    EXPECT_FALSE(picker.StarsReverse);
    EXPECT_EQ(picker.StarFrame, c.WantStarFrame);
    // pkNoPaint stops the others in the match, and only them.
    for (int n : {1, 3}) {
      EXPECT_EQ(g.P(n).NoPaint, c.Kind == pkNoPaint) << n;
      EXPECT_EQ(g.P(n).ShowDisabled, c.Kind == pkNoPaint) << n;
      // An EffectEndFrame of -1 marks a player with no pending effect end.
      EXPECT_EQ(g.P(n).EffectEndFrame, c.Kind == pkNoPaint ? 1900 : -1) << n;
    }
    // Player 4 is not in this three-player match, so pkNoPaint leaves it untouched.
    EXPECT_FALSE(g.P(4).NoPaint);
    EXPECT_EQ(g.P(4).EffectEndFrame, -1);
  }
}

// The other player's end moves from 500 to 10 + 900 = 910, while their thick brush, speed and
// stars stay in place.
TEST(PowerUp, NoPaintLeavesTheOthersOtherEffectsUntilTheNewEnd) {
  MatchGame g(2);
  g.SetFrame(10);
  TPlayer& other = g.P(1);
  other.Thick = true;
  other.Speed = 2.0;
  other.ShowStars = true;
  other.EffectEndFrame = 500;
  g.Apply(pkNoPaint, g.P(2));
  EXPECT_TRUE(other.Thick && other.ShowStars);
  EXPECT_EQ(other.Speed, 2.0);
  EXPECT_EQ(other.EffectEndFrame, 910);
}

TEST(PowerUp, SprayBlotIsPaintedAtOnceEvenWhenStoppedFromPainting) {
  MatchGame g(2);
  TPlayer& p = g.P(1);
  p.X = 300;
  p.Y = 380;  // the blot reaches under the status bar and is clipped there
  p.NoPaint = true;
  Surface want = Flat(g.Canvas());
  want.BrushColor = PlayerColors[1];
  want.PenClear = true;
  // The blot is a disc of radius 180 centred at (X+14, Y+38), here (314, 418). Its bounds are
  // X-166..X+194 and Y-142..Y+218.
  want.FillEllipse(300 - 166, 380 - 142, 300 + 194, 380 + 218);
  g.Apply(pkSpray, p);
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differing += g.Canvas().Pixel(x, y) != want.Pixel(x, y);
  // The whole 640x480 canvas must match the expected one, so nothing else may be painted.
  EXPECT_EQ(differing, 0);
  // The blot's centre lies below row 400 and is still painted on the canvas.
  EXPECT_EQ(g.Canvas().Pixel(314, 418), PlayerColors[1]);
}

TEST(PowerUp, SprayEndsEveryEffectEighteenTicksLater) {
  MatchGame g(2);
  g.SetFrame(100);
  TPlayer& p = g.P(1);
  p.X = 100;
  p.Y = 100;
  p.Angle = 0;
  p.Speed = 2.0;  // from an earlier pkSpeed
  p.EffectEndFrame = 800;
  g.Apply(pkSpray, p);

  // Stars from frame 17 in the ticks before the end: 17, 18, 17, 16, ... 3.
  std::vector<int> shown;
  g.Hold(1, true);
  for (int f = 101; f <= 118; ++f) {
    g.Update(1, f);
    if (p.ShowStars) shown.push_back(p.StarFrame);
    g.Draw(1);
  }
  std::vector<int> want = {17, 18};
  for (int s = 17; s >= 3; --s) want.push_back(s);
  EXPECT_EQ(shown, want);
  // At angle 0 the player moves along +X. At double speed that is 8 pixels a tick, so 18 ticks
  // give 144.
  EXPECT_EQ(p.X, 100 + 18 * 8.0);  // double speed up to and including tick 118
  g.Update(1, 119);
  // At tick 119 the effects have ended, so speed is back to 1.0, which is 4 pixels.
  EXPECT_EQ(p.X, 100 + 18 * 8.0 + 4);
  EXPECT_EQ(p.EffectEndFrame, -1);
}

TEST(PowerUp, ThickWhileSlowedStaysSlowUntilItsEnd) {
  MatchGame g(2);
  g.SetFrame(100);
  TPlayer& p = g.P(1);
  p.Speed = 0.5;
  p.ShowDisabled = true;
  p.EffectEndFrame = 300;
  // pkThick moves the end from 300 to 100 + 900 = 1000. Until then the earlier slowdown also stays
  // in place.
  g.Apply(pkThick, p);
  for (int f = 101; f < 1000; ++f) g.Update(1, f);
  EXPECT_EQ(p.Speed, 0.5);
  EXPECT_TRUE(p.Thick);
  g.Update(1, 1000);
  // At the end frame the speed returns to 1.0 and the thick brush goes away together.
  EXPECT_EQ(p.Speed, 1.0);
  EXPECT_FALSE(p.Thick);
}

TEST(PowerUp, SpawnSchedule) {
  struct Case { int Players; int Frame; bool Spawns; };
  const Case cases[] = {
      {4, 0, false},   {4, 1, false},    {4, 1799, false}, {4, 1800, true}, {4, 1801, false},
      {4, 3600, true}, {4, 5400, true},  {4, 7200, true},  {2, 1350, false}, {1, 1350, true},
      {1, 1800, false}, {1, 2700, true}, {1, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Players << " players, frame " << c.Frame);
    MatchGame g(c.Players);
    g.SetFrame(c.Frame);
    PowerUpSpawn(g.M());
    EXPECT_EQ(g.M().CurrentPowerUp.has_value(), c.Spawns);
  }
}

TEST(PowerUp, SpawnReplacesAnUntakenPowerUp) {
  MatchGame g(2);
  PutPowerUp(g, pkThick, 1, 2);
  g.SetFrame(3600);
  TRandom probe = g.M().RandomGenerator;
  const int kind = probe.Random(4);
  // A spawn draws a new kind and position even though an icon is already on the field, and
  // replaces it.
  PowerUpSpawn(g.M());
  ASSERT_TRUE(g.M().CurrentPowerUp);
  EXPECT_EQ(g.M().CurrentPowerUp->Kind, kind);
  EXPECT_EQ(g.M().CurrentPowerUp->X, std::min(probe.Random(640), 640 - kIconW[kind]));
}

TEST(PowerUp, SpawnedInOneTickIsDrawnAndTakenFromTheNext) {
  MatchGame g(2);
  g.SetFrame(1799);
  g.Tick();  // match tick at 1799
  // The pickup pass runs before the spawn within the same tick, so the new icon cannot be taken in
  // the tick it appears.
  g.Tick();  // 1800: spawned after the pickup pass
  ASSERT_TRUE(g.M().CurrentPowerUp);
  TPowerUp& p = *g.M().CurrentPowerUp;
  // Move player 1 onto it; the next tick's pickup pass hands it over.
  g.Place(1, p.X, p.Y - 27);
  g.Tick();
  EXPECT_FALSE(g.M().CurrentPowerUp);
  // The only sound in this tick is the one made by picking the icon up.
  EXPECT_EQ(g.Sounds().size(), 1u);
}

}  // namespace
