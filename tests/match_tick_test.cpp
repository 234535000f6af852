#include <gtest/gtest.h>

#include "match_fixture.h"

namespace {

TEST(MatchTick, PaintShowsFromTheNextTick) {
  MatchGame g(1);
  g.Place(1, 100, 100);
  g.Tick();
  // Below the sprite lies the lower part of the disc painted in this tick.
  EXPECT_EQ(g.Canvas().Pixel(114, 148), PlayerColors[1]);
  EXPECT_EQ(g.Frame().Pixel(114, 148), marker::Floor);
  g.Tick();
  EXPECT_EQ(g.Frame().Pixel(114, 148), PlayerColors[1]);
}

TEST(MatchTick, HigherNumberedPlayersCoverLowerOnes) {
  for (int disabled : {1, 2}) {
    MatchGame g(2);
    // Sprites overlap, contact boxes do not.
    g.Place(1, 100, 100);
    g.Place(2, 110, 80);
    g.P(disabled).ShowDisabled = true;
    g.P(disabled).EffectEndFrame = 500;
    g.Tick();
    EXPECT_EQ(g.Frame().Pixel(115, 110), disabled == 2 ? marker::Disabled : marker::Brush) << disabled;
    EXPECT_TRUE(g.Sounds().empty());
  }
}

TEST(MatchTick, PowerUpOverPlayersStatusBarOverAll) {
  MatchGame g(2);
  g.Place(1, 100, 357);
  g.P(1).Angle = std::numbers::pi / 2;  // the dot falls under the status bar
  g.M().CurrentPowerUp = TPowerUp{};
  TPowerUp& p = *g.M().CurrentPowerUp;
  p.Kind = pkThick;
  p.Width = 26;
  p.Height = 37;
  p.X = 110;
  p.Y = 340;  // over the sprite's top, clear of its contact box (rows 384..399)
  g.Tick();
  ASSERT_TRUE(g.M().CurrentPowerUp);
  EXPECT_EQ(g.Frame().Pixel(115, 360), marker::Icon(pkThick));
  EXPECT_EQ(g.Frame().Pixel(101, 360), marker::Brush);
  EXPECT_EQ(g.Frame().Pixel(113, 424), marker::StatusBar);
}

TEST(MatchTick, SpawnIsNotDrawnInItsOwnTick) {
  MatchGame g(2);
  g.SetFrame(1800);
  g.Tick();
  ASSERT_TRUE(g.M().CurrentPowerUp);
  const TPowerUp& p = *g.M().CurrentPowerUp;
  const int x = p.X + p.Width / 2, y = p.Y + p.Height / 2;
  const TColor icon = marker::Icon(p.Kind);
  EXPECT_NE(g.Frame().Pixel(x, y), icon);
  g.Tick();  // drawn now, whether or not a player takes it in this tick
  EXPECT_EQ(g.Frame().Pixel(x, y), icon);
}

// Players 1 and 2 meet side by side; the bounce moves 1 to X 60 and 2 to X
// 150 in the same tick. The pickup pass must see where the bounce put them.
TEST(MatchTick, PickupSeesThisTicksBounces) {
  struct Case { const char* Name; int IconX; int Taker; };
  const Case cases[] = {
      {"the bounce carries player 2 onto the icon", 165, 2},  // boxes before: 100..128, 110..138
      {"the bounce carries both off the icon", 89, 0},        // boxes after: 60..88, 150..178
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MatchGame g(2);
    g.Place(1, 100, 100);
    g.Place(2, 110, 100);
    g.M().CurrentPowerUp = TPowerUp{};
    TPowerUp& p = *g.M().CurrentPowerUp;
    p.Kind = pkThick;
    p.Width = 26;
    p.Height = 37;
    p.X = c.IconX;
    p.Y = 120;
    g.Tick();
    ASSERT_EQ(g.P(1).X, 60);
    ASSERT_EQ(g.P(2).X, 150);
    EXPECT_EQ(!g.M().CurrentPowerUp, c.Taker != 0);
    for (int n = 1; n <= 2; ++n) EXPECT_EQ(g.P(n).Thick, n == c.Taker) << n;
    // Drawn in the tick it is taken as well, over the brushes.
    EXPECT_EQ(g.Frame().Pixel(c.IconX + 13, 150), marker::Icon(pkThick));
  }
}

}  // namespace
