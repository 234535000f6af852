#include <gtest/gtest.h>

#include "match_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct DrawFixture : MatchGame {
  DrawFixture() {
    Frame().CopyFrom(Canvas());  // the clean floor, as a tick starts
  }
};

TEST(PlayerDrawing, LayersAreBrushDotStarsDisabled) {
  struct Case {
    const char* Name;
    bool Stars, Disabled;
    TColor Sprite;   // what shows at the sprite's middle
    TColor AtDot;    // what shows at the dot, which lies inside the sprite when heading up
  };
  const Case cases[] = {
      {"brush only", false, false, marker::Brush, marker::Dot},
      {"stars over the dot", true, false, marker::Star(0), marker::Star(0)},
      {"disabled over the dot", false, true, marker::Disabled, marker::Disabled},
      {"disabled over the stars", true, true, marker::Disabled, marker::Disabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DrawFixture g;
    TPlayer& p = g.P(1);
    p.X = 100;
    p.Y = 100;
    p.Angle = -kPi / 2;  // dot at (Round(X + 12), Round(Y + 6))
    p.ShowStars = c.Stars;
    p.ShowDisabled = c.Disabled;
    g.Draw(1);
    EXPECT_EQ(g.Frame().Pixel(100, 100), c.Sprite);
    EXPECT_EQ(g.Frame().Pixel(127, 142), c.Sprite);
    EXPECT_EQ(g.Frame().Pixel(128, 142), marker::Floor);
    EXPECT_EQ(g.Frame().Pixel(113, 107), c.AtDot);
  }
}

TEST(PlayerDrawing, PositionsRoundHalvesToEven) {
  struct Case { double X, Y; int Left, Top; };
  const Case cases[] = {{10.5, 20.5, 10, 20}, {11.5, 21.5, 12, 22}, {10.49, 20.51, 10, 21}};
  for (const Case& c : cases) {
    DrawFixture g;
    TPlayer& p = g.P(1);
    p.X = c.X;
    p.Y = c.Y;
    p.Angle = 0;
    g.Draw(1);
    EXPECT_EQ(g.Frame().Pixel(c.Left, c.Top), marker::Brush) << c.X;
    EXPECT_EQ(g.Frame().Pixel(c.Left - 1, c.Top), marker::Floor) << c.X;
    EXPECT_EQ(g.Frame().Pixel(c.Left, c.Top - 1), marker::Floor) << c.X;
  }
}

TEST(PlayerDrawing, DirectionDotRunsThirtyPixelsAhead) {
  struct Case { double Angle; int DotX, DotY; };
  // Heading right: (X + 42, Y + 36); down: (X + 12, Y + 66); left: (X - 18, Y + 36).
  const Case cases[] = {{0, 242, 236}, {kPi / 2, 212, 266}, {kPi, 182, 236}};
  for (const Case& c : cases) {
    DrawFixture g;
    TPlayer& p = g.P(3);
    p.X = 200;
    p.Y = 200;
    p.Angle = c.Angle;
    g.Draw(3);
    EXPECT_EQ(g.Frame().Pixel(c.DotX, c.DotY), marker::Dot) << c.Angle;
    EXPECT_EQ(g.Frame().Pixel(c.DotX + 2, c.DotY + 2), marker::Dot) << c.Angle;
  }
}

// The dot's place is rounded once, from the whole sum: here the position's
// fraction and the offset's fraction (0.3 each) add up past a half.
TEST(PlayerDrawing, DirectionDotRoundsTheWholeSum) {
  struct Case { double X, Y, Angle; int DotX, DotY; };
  const Case cases[] = {
      {100.3, 100, std::acos(0.01), 113, 166},  // offset (0.3, 29.9985)
      {100, 100.3, std::asin(0.01), 142, 137},  // offset (29.9985, 0.3)
  };
  for (const Case& c : cases) {
    DrawFixture g;
    TPlayer& p = g.P(1);
    p.X = c.X;
    p.Y = c.Y;
    p.Angle = c.Angle;
    g.Draw(1);
    EXPECT_EQ(g.Frame().Pixel(c.DotX, c.DotY), marker::Dot) << c.Angle;
    EXPECT_EQ(g.Frame().Pixel(c.DotX - 1, c.DotY), marker::Floor) << c.Angle;
    EXPECT_EQ(g.Frame().Pixel(c.DotX, c.DotY - 1), marker::Floor) << c.Angle;
  }
}

TEST(PlayerDrawing, ClampCornerIsCutOffByTheSurfaceEdge) {
  DrawFixture g;
  TPlayer& p = g.P(1);
  p.X = -5;
  p.Y = -33;
  p.Angle = -3 * kPi / 4;  // the dot falls off the surface
  p.ShowStars = p.ShowDisabled = true;
  g.Draw(1);
  EXPECT_EQ(g.Frame().Pixel(0, 0), marker::Disabled);
  EXPECT_EQ(g.Frame().Pixel(22, 9), marker::Disabled);
  EXPECT_EQ(g.Frame().Pixel(23, 9), marker::Floor);
  EXPECT_EQ(g.Frame().Pixel(0, 10), marker::Floor);
}

// Frames shown by `ticks` draws, read back from the marker colour.
std::vector<int> FramesShown(DrawFixture& g, int n, int ticks) {
  TPlayer& p = g.P(n);
  std::vector<int> shown;
  for (int i = 0; i < ticks; ++i) {
    g.Draw(n);
    const TColor c = g.Frame().Pixel(RoundHalfEven(p.X) + 1, RoundHalfEven(p.Y) + 1);
    shown.push_back(ColorG(c) - 100);
  }
  return shown;
}

TEST(PlayerDrawing, StarsPingPongFromTheFirstFrame) {
  DrawFixture g;
  TPlayer& p = g.P(1);
  p.X = p.Y = 100;
  p.StartStars();
  std::vector<int> want;
  for (int f = 0; f <= 18; ++f) want.push_back(f);
  for (int f = 17; f >= 0; --f) want.push_back(f);
  for (int f = 1; f <= 3; ++f) want.push_back(f);
  EXPECT_EQ(FramesShown(g, 1, 40), want);
  EXPECT_EQ(p.StarFrame, 4);
  EXPECT_FALSE(p.StarsReverse);
}

TEST(PlayerDrawing, StarsStandStillWhileHidden) {
  DrawFixture g;
  TPlayer& p = g.P(1);
  p.StarFrame = 9;
  p.StarsReverse = true;
  g.Draw(1);
  g.Draw(1);
  EXPECT_EQ(p.StarFrame, 9);
  EXPECT_TRUE(p.StarsReverse);
}

}  // namespace
