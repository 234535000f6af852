/*
 * Tests starting a match, ending it early or on time, and counting painted pixels into results.
 * StartMatch is checked to set the clocks by player count, clear the canvas and power-up, and
 * reset nothing else. EndMatch is checked on both paths: cut short it returns to the menu and
 * drops the match; at full time it fills Results, picks a winner and may record a one-player high
 * score. PixelCensus is checked on edge pixels and against a pixel-by-pixel reference on a random
 * canvas.
 */
#include <gtest/gtest.h>

#include <random>

#include "match_fixture.h"

namespace {

bool FloorIsClean(MatchGame& g) {
  // Checks every pixel of the 640x480 canvas, including the rows under the status bar.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (g.Canvas().Pixel(x, y) != marker::Floor) return false;
  return true;
}

SharedSurface SolidCanvas(TColor colour) { return SharedSurface(marker::Solid(640, 480, colour)); }

TEST(MatchStart, SettingsByPlayerCount) {
  struct Case { int Players, MatchSeconds, PowerUpSeconds; };
  // One player gets a 120-second match with power-ups every 45 s; two to four players get 300 s
  // and 60 s.
  for (const Case& c : {Case{1, 120, 45}, Case{2, 300, 60}, Case{3, 300, 60}, Case{4, 300, 60}}) {
    SCOPED_TRACE(c.Players);
    MatchGame g(c.Players);
    g.SetFrame(1234);
    g.Game().CurrentScreen = ssMenu;
    g.Game().WinnerIndex = 3;
    g.Game().LastInputFrame = 77;
    g.Game().Results[1].PixelCount = 9;
    g.Canvas() = SolidCanvas(PlayerColors[1]);
    g.M().CurrentPowerUp = TPowerUp{};
    g.F().StartMatch();
    EXPECT_EQ(g.M().MatchSeconds, c.MatchSeconds);
    EXPECT_EQ(g.M().PowerUpSeconds, c.PowerUpSeconds);
    EXPECT_EQ(g.M().PlayerCount, c.Players);
    EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
    EXPECT_EQ(g.Game().FrameCount, 0);
    EXPECT_EQ(g.M().FrameCount, 1) << "the starting tick's count makes it the first";
    // The canvas was painted solid beforehand, so a clean floor shows that StartMatch clears it.
    EXPECT_TRUE(FloorIsClean(g));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(g.P(n).Index, n);
    EXPECT_FALSE(g.M().CurrentPowerUp);
    // Nothing else is reset.
    EXPECT_EQ(g.Game().WinnerIndex, 3);
    EXPECT_EQ(g.Game().LastInputFrame, 77);
    EXPECT_EQ(g.Game().Results[1].PixelCount, 9);
  }
}

TEST(MatchEnd, CutShortGoesBackToTheMenuAndKeepsTheResults) {
  MatchGame g(2);
  g.SetFrame(4000);
  g.Game().Results[0] = {123, 0.5};
  g.Game().WinnerIndex = 2;
  g.Game().HighScorePixels = 55;
  g.Game().LastInputFrame = 3999;
  g.M().CurrentPowerUp = TPowerUp{};
  g.Canvas() = SolidCanvas(PlayerColors[1]);
  g.F().EndMatch();
  // Ending before EndFrame counts as a cut-short match: no results screen and no census.
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Game().Results[0].PixelCount, 123);
  EXPECT_EQ(g.Game().WinnerIndex, 2);
  EXPECT_EQ(g.Game().HighScorePixels, 55);
  EXPECT_FALSE(g.Game().EnteringName);
  EXPECT_TRUE(g.Sounds().empty());
  EXPECT_FALSE(g.Game().Match) << "the match, its players, power-up and canvas are gone";
  // Only the input clock is reset; the game's frame count carries on.
  EXPECT_EQ(g.Game().LastInputFrame, 0);
  EXPECT_EQ(g.Game().FrameCount, 4000);
}

TEST(MatchEnd, TimeOutEndsTheMatchAtTheStartOfTheLastTick) {
  for (int players : {1, 2}) {
    SCOPED_TRACE(players);
    MatchGame g(players);
    // End frames are 120 × 30 = 3600 for one player and 300 × 30 = 9000 for more.
    const int end = players == 1 ? 3600 : 9000;
    g.SetFrame(end - 1);
    g.Tick();
    EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
    // The tick at end-1 brings the count up to the end frame but still plays.
    EXPECT_EQ(g.Game().FrameCount, end);
    g.Tick();
    EXPECT_EQ(g.Game().CurrentScreen, ssResults);
    EXPECT_FALSE(g.Game().Match);
  }
}

// Ends a match of `players` at full time with `counts` pixels of each colour.
void EndWithCounts(MatchGame& g, const std::array<int, 4>& counts) {
  int at = 0;
  for (int n = 0; n < 4; ++n)
    for (int k = 0; k < counts[n]; ++k, ++at) g.Canvas().SetPixel(at % 640, at / 640, PlayerColors[n + 1]);
  g.SetFrame(g.M().EndFrame());
  g.F().EndMatch();
}

TEST(MatchEnd, WinnerIsStrictlyTheMostLowestNumberOnTies) {
  struct Case { std::array<int, 4> Counts; int Winner; };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0}, {{5, 5, 0, 0}, 1}, {{0, 7, 7, 3}, 2}, {{1, 2, 3, 4}, 4}, {{0, 0, 0, 1}, 4},
  };
  for (const Case& c : cases) {
    MatchGame g(4);
    EndWithCounts(g, c.Counts);
    EXPECT_EQ(g.Game().CurrentScreen, ssResults);
    EXPECT_EQ(g.Game().WinnerIndex, c.Winner);
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(g.Game().Results[n].PixelCount, c.Counts[n]);
      // The field has 640 × 400 = 256000 pixels, so the percent is count × 100 / 256000 = count /
      // 2560.
      EXPECT_EQ(g.Game().Results[n].Percent, c.Counts[n] / 2560.0);
    }
  }
}

TEST(MatchEnd, PercentOfTheWholeFloorAndOfOnePixel) {
  MatchGame g(2);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) g.Canvas().SetPixel(x, y, PlayerColors[2]);
  g.SetFrame(9000);
  g.F().EndMatch();
  EXPECT_EQ(g.Game().Results[1].PixelCount, 256000);
  EXPECT_EQ(g.Game().Results[1].Percent, 100.0);

  MatchGame one(2);
  EndWithCounts(one, {0, 0, 1, 0});
  // One pixel is 1 / 2560 = 0.000390625 percent.
  EXPECT_EQ(one.Game().Results[2].Percent, 0.000390625);
}

TEST(MatchEnd, OnePlayerHighScore) {
  struct Case { int Players, Pixels, HighScore; bool NewRecord; };
  const Case cases[] = {
      {1, 10, 0, true},     // first match without a high-score file
      {1, 500, 499, true},
      {1, 500, 500, false},  // equal is no record
      {1, 0, 0, false},
      {2, 5000, 10, false},  // several players never touch the high score
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Players << " " << c.Pixels << " vs " << c.HighScore);
    MatchGame g(c.Players);
    g.Game().HighScorePixels = c.HighScore;
    g.Game().HighScoreText = "old";
    EndWithCounts(g, {c.Pixels, 0, 0, 0});
    // Only a one-player match with strictly more pixels than the stored score starts name entry.
    EXPECT_EQ(g.Game().EnteringName, c.NewRecord);
    EXPECT_EQ(g.Game().HighScorePixels, c.NewRecord ? c.Pixels : c.HighScore);
    // On a new record, select slot 0 is cleared to 0 while slot 1 keeps VK_RETURN; otherwise slot
    // 0 stays VK_SPACE.
    EXPECT_EQ(g.F().DXInput.Slot(isSelect, 0), c.NewRecord ? 0 : VK_SPACE);
    EXPECT_EQ(g.F().DXInput.Slot(isSelect, 1), VK_RETURN);
    EXPECT_EQ(g.SoundCountOf(sndTada), c.NewRecord ? 1 : 0);
    // EndMatch leaves the stored text alone, even on a new record.
    EXPECT_EQ(g.Game().HighScoreText, "old");
    for (int n = 1; n < 4; ++n) EXPECT_EQ(g.Game().Results[n].Percent, 0.0);
  }
}

TEST(Census, EdgeCases) {
  struct Case { const char* Name; int X, Y; TColor Colour; int Player; };
  // Only an exact colour in rows 0..399 counts. A single changed bit, or a pixel under the status
  // bar, counts for nobody.
  const Case cases[] = {
      {"exact colour", 5, 5, PlayerColors[3], 3},
      {"one bit off", 5, 5, PlayerColors[3] ^ 0x000100, 0},
      {"lowest bit off", 639, 399, PlayerColors[1] ^ 1, 0},
      {"last playfield pixel", 639, 399, PlayerColors[4], 4},
      {"under the status bar", 10, 400, PlayerColors[2], 0},
      {"bottom row", 639, 479, PlayerColors[2], 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SharedSurface canvas = SolidCanvas(marker::Floor);
    canvas.SetPixel(c.X, c.Y, c.Colour);
    // The -1 entries show that the census writes every count, zeros included.
    std::int32_t counts[4] = {-1, -1, -1, -1};
    PixelCensus(canvas, counts);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(counts[n - 1], n == c.Player ? 1 : 0) << n;
  }
}

TEST(Census, MatchesThePixelByPixelRuleOnARandomCanvas) {
  std::mt19937 rng(12345);
  SharedSurface canvas(640, 480);
  const TColor palette[] = {PlayerColors[1], PlayerColors[2], PlayerColors[3], PlayerColors[4],
                            PlayerColors[1] ^ 0x10000, PlayerColors[4] ^ 0x80, marker::Floor};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const unsigned r = rng();
      // About one pixel in eight gets a random 24-bit colour. The rest come from a palette that
      // includes near-miss colours and the floor.
      canvas.SetPixel(x, y, r % 8 == 7 ? TColor(rng()) & 0xFFFFFF : palette[r % 7]);
    }
  std::int32_t want[4] = {0, 0, 0, 0};
  // This is the reference rule: the masked pixel colour must equal a player colour exactly, and
  // only rows under 400 count.
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 400; ++y)
      for (int n = 1; n <= 4; ++n)
        if (ColorBits(canvas.Pixel(x, y)) == PlayerColors[n]) {
          ++want[n - 1];
          break;
        }
  std::int32_t got[4] = {0, 0, 0, 0};
  PixelCensus(canvas, got);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(got[n], want[n]) << n;
    // Each palette entry is expected about 256000 × 7/8 / 7 = 32000 times, so every player count
    // must be large.
    EXPECT_GT(got[n], 30000) << n;
  }
}

}  // namespace
