#include <gtest/gtest.h>

#include "match_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 0.03 * kPi;

TEST(PlayerUpdate, ConstructionPutsEachPlayerAtItsStartPoint) {
  MatchGame g;
  struct Case { int Index; double X, Y, Angle; TColor Colour; };
  const Case cases[] = {
      {1, 132, 57, 0.7853981633974483, 0x80FF80},
      {2, 452, 257, 3.9269908169872414, 0xFF80FF},
      {3, 132, 257, 5.497787143782138, 0xFFC080},
      {4, 452, 57, 2.356194490192345, 0x80FFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Index);
    const TPlayer& p = g.P(c.Index);
    EXPECT_EQ(p.Index, c.Index);
    EXPECT_EQ(p.Width, 28);
    EXPECT_EQ(p.Height, 43);
    EXPECT_EQ(p.X, c.X);
    EXPECT_EQ(p.Y, c.Y);
    EXPECT_EQ(p.Angle, c.Angle);
    EXPECT_EQ(p.Speed, 1.0);
    EXPECT_EQ(p.EffectEndFrame, -1);
    EXPECT_EQ(p.StarFrame, 0);
    EXPECT_FALSE(p.Thick || p.NoPaint || p.ShowStars || p.ShowDisabled || p.StarsReverse);
    EXPECT_EQ(PlayerColors[c.Index], c.Colour);
  }
}

TEST(PlayerUpdate, MovesTurnsAndClamps) {
  struct Case {
    const char* Name;
    double X, Y, Angle, Speed;
    bool Forward, Left, Right;
    double WantX, WantY, WantAngle;
  };
  const double d = 4 * std::cos(kPi / 4);  // 2.828...
  const Case cases[] = {
      {"forward from the start", 132, 57, kPi / 4, 1.0, true, false, false, 132 + d, 57 + d, kPi / 4},
      {"standing still", 132, 57, kPi / 4, 1.0, false, false, false, 132, 57, kPi / 4},
      {"move uses the heading before the turn", 100, 100, 0, 1.0, true, true, false, 104, 100, -kTurn},
      {"turn right without moving", 100, 100, 0, 1.0, false, false, true, 100, 100, kTurn},
      {"both turns cancel, still moves", 100, 100, kPi / 2, 1.0, true, true, true, 100, 104, kPi / 2},
      {"half speed", 100, 100, 0, 0.5, true, false, false, 102, 100, 0},
      {"double speed", 100, 100, kPi, 2.0, true, false, false, 92, 100, kPi},
      {"slides along the right edge", 617, 200, kPi / 4, 1.0, true, false, false, 617, 200 + d, kPi / 4},
      {"left edge at -5", -3, 200, kPi, 1.0, true, false, false, -5, 200, kPi},
      {"top edge at -33", 200, -31, -kPi / 2, 1.0, true, false, false, 200, -33, -kPi / 2},
      {"bottom edge at 357", 200, 356, kPi / 2, 1.0, true, false, false, 200, 357, kPi / 2},
      {"heading far outside 0..2pi", 100, 100, 40 * kPi + kPi / 4, 1.0, true, false, false, 100 + d, 100 + d,
       40 * kPi + kPi / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchGame g;
    TPlayer& p = g.P(1);
    p.X = c.X;
    p.Y = c.Y;
    p.Angle = c.Angle;
    p.Speed = c.Speed;
    g.Hold(1, c.Forward, c.Left, c.Right);
    g.Update(1, 1);
    EXPECT_NEAR(p.X, c.WantX, 1e-9);
    EXPECT_NEAR(p.Y, c.WantY, 1e-9);
    EXPECT_NEAR(p.Angle, c.WantAngle, 1e-12);
  }
}

TEST(PlayerUpdate, EachPlayerReadsItsOwnThreeStates) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    MatchGame g;
    g.Hold(n, true, false, true);
    const double x = g.P(n).X, y = g.P(n).Y, a = g.P(n).Angle;
    // Through the keys: the tick's input as the shell reads it.
    const TTickInput in = g.F().ReadTickInput();
    for (int m = 1; m <= 4; ++m) g.P(m).Update(in.Players[std::size_t(m - 1)], 1, g.Canvas());
    EXPECT_NEAR(g.P(n).X, x + 4 * std::cos(a), 1e-9);
    EXPECT_NEAR(g.P(n).Y, y + 4 * std::sin(a), 1e-9);
    EXPECT_NEAR(g.P(n).Angle, a + kTurn, 1e-12);
    const int other = n % 4 + 1;
    EXPECT_EQ(g.P(other).Angle, StartAngles[other]);
  }
}

TEST(PlayerUpdate, PaintsTheDiscOfItsBoxOntoTheCanvas) {
  struct Case {
    const char* Name;
    double X, Y;
    bool Thick, NoPaint;
    int X1, Y1, X2, Y2;  // the ellipse box; empty when nothing is painted
  };
  const Case cases[] = {
      {"normal", 100, 100, false, false, 100, 124, 128, 152},
      {"thick", 100, 100, true, false, 86, 110, 142, 166},
      {"halves round to even (10.5 -> 10)", 10.5, 20.5, false, false, 10, 44, 38, 72},
      {"halves round to even (11.5 -> 12)", 11.5, 21.5, false, false, 12, 46, 40, 74},
      {"clipped at the left edge", -5, 100, false, false, -5, 124, 23, 152},
      {"thick, clipped at the left edge", -5, 100, true, false, -19, 110, 37, 166},
      {"under the status bar", 200, 357, false, false, 200, 381, 228, 409},
      {"stopped from painting", 100, 100, false, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchGame g;
    TPlayer& p = g.P(2);
    p.X = c.X;
    p.Y = c.Y;
    p.Thick = c.Thick;
    p.NoPaint = c.NoPaint;
    Surface want = Flat(g.Canvas());
    want.BrushColor = PlayerColors[2];
    want.PenClear = true;
    want.FillEllipse(c.X1, c.Y1, c.X2, c.Y2);
    g.Update(2, 1);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) differing += g.Canvas().Pixel(x, y) != want.Pixel(x, y);
    EXPECT_EQ(differing, 0);
    if (c.X == -5) {
      EXPECT_EQ(g.Canvas().Pixel(0, 138), PlayerColors[2]) << "the left column gets paint";
    }
  }
}

TEST(PlayerUpdate, EffectsEndTogetherOnExactlyTheirEndFrame) {
  MatchGame g;
  TPlayer& p = g.P(1);
  auto arm = [&](int end) {
    p.EffectEndFrame = end;
    p.Thick = p.NoPaint = p.ShowStars = p.ShowDisabled = p.StarsReverse = true;
    p.Speed = 2.0;
    p.StarFrame = 7;
  };

  arm(50);
  g.Update(1, 49);
  EXPECT_EQ(p.EffectEndFrame, 50);
  EXPECT_TRUE(p.Thick && p.NoPaint && p.ShowStars && p.ShowDisabled);

  g.Update(1, 51);  // a later frame does not end them: the test is equality
  EXPECT_EQ(p.EffectEndFrame, 50);

  g.Update(1, 50);
  EXPECT_EQ(p.EffectEndFrame, -1);
  EXPECT_FALSE(p.Thick || p.NoPaint || p.ShowStars || p.ShowDisabled);
  EXPECT_EQ(p.Speed, 1.0);
  EXPECT_EQ(p.StarFrame, 7);
  EXPECT_TRUE(p.StarsReverse);

  // No pending effect: nothing ends, even at frame -1's neighbours.
  p.Speed = 0.5;
  for (int f = 0; f < 3; ++f) g.Update(1, f);
  EXPECT_EQ(p.Speed, 0.5);
}

TEST(PlayerUpdate, TheEndingTickStillMovesAndPaintsUnderTheEffect) {
  MatchGame g;
  TPlayer& p = g.P(1);
  p.X = 100;
  p.Y = 100;
  p.Angle = 0;
  p.Speed = 2.0;
  p.Thick = true;
  p.EffectEndFrame = 10;
  g.Hold(1, true);
  g.Update(1, 10);
  EXPECT_EQ(p.X, 108);  // moved at double speed
  // The thick disc reaches 14 pixels left of the sprite.
  EXPECT_EQ(g.Canvas().Pixel(108 - 13, 138), PlayerColors[1]);
  g.Canvas() = g.F().Floor;  // the clean floor again
  g.Update(1, 11);
  EXPECT_EQ(p.X, 112);
  EXPECT_EQ(g.Canvas().Pixel(112 - 13, 138), marker::Floor);
  EXPECT_EQ(g.Canvas().Pixel(112, 138), PlayerColors[1]);
}

TEST(PlayerUpdate, ContactBoxAndDiscCentreUseRoundedPosition) {
  MatchGame g;
  TPlayer& p = g.P(1);
  p.X = 10.5;
  p.Y = 20.5;
  const TRect box = p.ContactBox();
  EXPECT_EQ(box.Left, 10);
  EXPECT_EQ(box.Top, 47);
  EXPECT_EQ(box.Right, 38);
  EXPECT_EQ(box.Bottom, 63);
  EXPECT_EQ(p.DiscCentreX(), 24);
  EXPECT_EQ(p.DiscCentreY(), 58);
}

}  // namespace
