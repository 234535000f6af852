#include <gtest/gtest.h>

#include "match_fixture.h"

namespace {

constexpr double kUp = -1.5707963267948966;

TEST(Collisions, BounceGeometry) {
  struct Case {
    const char* Name;
    int Players;
    int A, B;             // the two players placed; everyone else stays far away
    double AX, AY, BX, BY;
    bool Bounces;
    double WantAX, WantAY, WantBX, WantBY, WantAngle;
  };
  const Case cases[] = {
      {"boxes only share an edge", 2, 1, 2, 128, 100, 100, 100, false, 128, 100, 100, 100, 0},
      {"boxes only share a corner", 2, 1, 2, 128, 116, 100, 100, false, 128, 116, 100, 100, 0},
      {"1 right of 2", 2, 1, 2, 110, 100, 100, 100, true, 150, 100, 60, 100, 0},
      {"2 right of 1: same line, the pair (1, 2) comes first", 2, 1, 2, 100, 100, 110, 100, true, 60, 100,
       150, 100, std::numbers::pi},
      {"same place", 2, 1, 2, 100, 100, 100, 100, true, 100, 60, 100, 140, kUp},
      {"1 below 2, same X: still heads up", 2, 1, 2, 100, 105, 100, 100, true, 100, 65, 100, 140, kUp},
      {"1 above 2, same X", 2, 1, 2, 100, 100, 100, 105, true, 100, 60, 100, 145, kUp},
      {"one-player match: nothing", 1, 1, 2, 100, 100, 100, 100, false, 100, 100, 100, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchGame g(c.Players);
    g.Place(c.A, c.AX, c.AY);
    g.Place(c.B, c.BX, c.BY);
    const double angleA = g.P(c.A).Angle;
    g.Pass(CollisionPass);
    EXPECT_NEAR(g.P(c.A).X, c.WantAX, 1e-9);
    EXPECT_NEAR(g.P(c.A).Y, c.WantAY, 1e-9);
    EXPECT_NEAR(g.P(c.B).X, c.WantBX, 1e-9);
    EXPECT_NEAR(g.P(c.B).Y, c.WantBY, 1e-9);
    EXPECT_EQ(g.SoundCountOf(sndBounce), c.Bounces ? 1 : 0);
    if (c.Bounces) {
      EXPECT_EQ(g.P(c.A).Angle, c.WantAngle);
      EXPECT_EQ(g.P(c.B).Angle, c.WantAngle);
    } else {
      EXPECT_EQ(g.P(c.A).Angle, angleA);
    }
  }
}

TEST(Collisions, DiagonalBounceAndNoSecondBounceForTheReversePair) {
  MatchGame g(3);
  g.Place(2, 100, 100);
  g.Place(3, 110, 105);
  g.Pass(CollisionPass);
  const double a = std::atan2(-5.0, -10.0);
  EXPECT_NEAR(g.P(2).Angle, a, 1e-15);
  EXPECT_EQ(g.P(2).Angle, g.P(3).Angle);
  EXPECT_NEAR(g.P(2).X, 100 - 35.77708763999664, 1e-9);
  EXPECT_NEAR(g.P(2).Y, 100 - 17.88854381999832, 1e-9);
  EXPECT_NEAR(g.P(3).X, 110 + 35.77708763999664, 1e-9);
  EXPECT_NEAR(g.P(3).Y, 105 + 17.88854381999832, 1e-9);
  EXPECT_EQ(g.SoundCountOf(sndBounce), 1);
}

TEST(Collisions, AfterEffects) {
  struct Case {
    const char* Name;
    int Frame;
    double Speed;
    bool Thick, NoPaint, Stars;
    int EndFrame;
    int WantEnd;
  };
  const Case cases[] = {
      {"plain", 1000, 1.0, false, false, false, -1, 1300},
      {"during pkSpeed", 1000, 2.0, false, false, true, 1600, 1300},
      {"during pkThick", 1000, 1.0, true, false, true, 1600, 1300},
      {"NoPaint ending later keeps its end", 3000, 1.0, false, true, false, 5000, 5000},
      {"NoPaint ending sooner is extended", 4900, 1.0, false, true, false, 5000, 5200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchGame g(2);
    g.SetFrame(c.Frame);
    g.Place(1, 110, 100);
    g.Place(2, 100, 100);
    TPlayer& p = g.P(1);
    p.Speed = c.Speed;
    p.Thick = c.Thick;
    p.NoPaint = c.NoPaint;
    p.ShowStars = c.Stars;
    p.EffectEndFrame = c.EndFrame;
    g.Pass(CollisionPass);
    EXPECT_EQ(p.EffectEndFrame, c.WantEnd);
    EXPECT_EQ(p.Speed, 0.5);
    EXPECT_FALSE(p.Thick);
    EXPECT_FALSE(p.ShowStars);
    EXPECT_TRUE(p.ShowDisabled);
    EXPECT_EQ(p.NoPaint, c.NoPaint);
    // The other player is treated alike.
    EXPECT_EQ(g.P(2).EffectEndFrame, c.Frame + 300);
    EXPECT_EQ(g.P(2).Speed, 0.5);
    EXPECT_TRUE(g.P(2).ShowDisabled);
  }
}

TEST(Collisions, SlowedForThreeHundredTicksWithTheOverlayUntilTheLast) {
  MatchGame g(2);
  g.SetFrame(100);
  g.Place(1, 110, 100);
  g.Place(2, 100, 100);
  g.Pass(CollisionPass);
  TPlayer& p = g.P(1);
  g.Hold(1, true);
  p.X = 0;
  for (int f = 101; f <= 399; ++f) g.Update(1, f);
  EXPECT_EQ(p.X, 299 * 2.0);
  EXPECT_TRUE(p.ShowDisabled);
  g.Update(1, 400);  // still half speed, then the effect ends
  EXPECT_EQ(p.X, 300 * 2.0);
  EXPECT_EQ(p.Speed, 1.0);
  EXPECT_FALSE(p.ShowDisabled);
}

TEST(Collisions, ThreePlayersMeetingBounceOnePlayerTwice) {
  MatchGame g(3);
  g.SetFrame(50);
  g.Place(1, 100, 100);
  g.Place(2, 100, 100);  // (1, 2): same place, 1 goes up 40 ...
  g.Place(3, 101, 60);   // ... onto 3, and (1, 3) pushes 1 left
  g.Pass(CollisionPass);
  EXPECT_EQ(g.SoundCountOf(sndBounce), 2);
  EXPECT_NEAR(g.P(1).X, 60, 1e-9);
  EXPECT_NEAR(g.P(1).Y, 60, 1e-9);
  EXPECT_EQ(g.P(1).Angle, std::numbers::pi);  // the last bounce sets the heading
  EXPECT_EQ(g.P(2).Angle, kUp);
  EXPECT_EQ(g.P(3).Angle, std::numbers::pi);
  EXPECT_EQ(g.P(1).EffectEndFrame, 350);
}

TEST(Collisions, NormalizeVectorScalesToUnitLength) {
  double dx = 3, dy = -4;
  NormalizeVector(dx, dy);
  EXPECT_DOUBLE_EQ(dx, 0.6);
  EXPECT_DOUBLE_EQ(dy, -0.8);
}

}  // namespace
