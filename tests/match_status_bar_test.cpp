/*
 * Tests the status bar drawn under the field. StatusClocks turns a frame count and the match and
 * power-up lengths into remaining-time strings. The rendered bar is compared pixel by pixel
 * against one built with the same font and layout. Funny mode's full-screen flash and scream are
 * checked by frame. Tests that need text measurement skip themselves when the renderer reports
 * zero width.
 */
#include <gtest/gtest.h>

#include "match_fixture.h"

namespace {

TEST(StatusBar, Clocks) {
  struct Case { int Frame; const char* War; const char* WarPowerUp; const char* Score; const char* ScorePowerUp; };
  // Whole seconds elapsed are frame / 30. The match clock shows length minus elapsed. The power-up
  // clock shows its length minus elapsed mod that length. For example, frame 1350 with 60 s gives
  // 60 - 45 = 0:15, and with 45 s gives 45 - 0 = 0:45.
  const Case cases[] = {
      {1, "5:00", "1:00", "2:00", "0:45"},     {29, "5:00", "1:00", "2:00", "0:45"},
      {30, "4:59", "0:59", "1:59", "0:44"},    {59, "4:59", "0:59", "1:59", "0:44"},
      {1320, "4:16", "0:16", "1:16", "0:01"},  {1349, "4:16", "0:16", "1:16", "0:01"},
      {1350, "4:15", "0:15", "1:15", "0:45"},  {1770, "4:01", "0:01", "1:01", "0:31"},
      {1799, "4:01", "0:01", "1:01", "0:31"},  {1800, "4:00", "1:00", "1:00", "0:30"},
      {3599, "3:01", "0:01", "0:01", "0:16"},  {8999, "0:01", "0:01", "", ""},
      {2910, "3:23", "0:23", "0:23", "0:38"},  // seconds below ten keep their leading zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Frame);
    const TStatusClocks w = StatusClocks(c.Frame, 300, 60);
    EXPECT_EQ(w.Match, c.War);
    EXPECT_EQ(w.PowerUp, c.WarPowerUp);
    // A 120-second match has already ended at frame 8999, so the one-player clocks are not checked
    // there.
    if (*c.Score == 0) continue;
    const TStatusClocks s = StatusClocks(c.Frame, 120, 45);
    EXPECT_EQ(s.Match, c.Score);
    EXPECT_EQ(s.PowerUp, c.ScorePowerUp);
  }
  EXPECT_EQ(StatusClocks(0, 7, 7).Match, "0:07");
  // 754 s is 12 minutes and 34 seconds.
  EXPECT_EQ(StatusClocks(0, 754, 7).Match, "12:34") << "minutes of more than one digit";
}

TEST(StatusBar, FunnyModeFlashesOnEvenTicksAndScreamsOnce) {
  struct Case { bool Funny; int Frame; bool Flash; bool Scream; };
  // In funny mode the face flashes at frames 900 and 928 but not at 930 or on odd frames. The
  // scream sounds only at 900, and plain mode never flashes.
  const Case cases[] = {
      {true, 899, false, false}, {true, 900, true, true},   {true, 901, false, false},
      {true, 928, true, false},  {true, 929, false, false}, {true, 930, false, false},
      {false, 900, false, false}, {false, 902, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Funny ? "funny " : "plain ") << c.Frame);
    MatchGame g(2);
    g.M().FunnyMode = c.Funny;
    g.SetFrame(c.Frame);
    g.Tick();
    EXPECT_EQ(g.Frame().Pixel(320, 200) == marker::Face, c.Flash);
    EXPECT_EQ(g.Frame().Pixel(320, 470) == marker::Face, c.Flash) << "over the status bar too";
    EXPECT_EQ(g.SoundCountOf(sndScream), c.Scream ? 1 : 0);
  }
}

// Rows 400..479 of a frame whose status bar shows exactly these texts.
Surface ExpectedStatusBar(TMainForm& form, const std::string& clock, const std::string& powerUp,
                          const std::string& line1, const std::string& line2) {
  Surface want(640, 480);
  want.Fill(marker::StatusBar);
  TextCanvas canvas(want, form.Fonts);
  canvas.Acquire();
  canvas.BrushClear = true;
  canvas.FontName = "Coolsville";
  canvas.FontSize = 12;
  canvas.FontColor = clBlack;
  // Labels are right-aligned to end at x 100, clocks start at x 104, the third column starts at x
  // 150, and the two rows sit at y 420 and 440.
  canvas.TextOut(100 - canvas.TextWidth("Time:"), 420, "Time:");
  canvas.TextOut(100 - canvas.TextWidth("PowerUp:"), 440, "PowerUp:");
  canvas.TextOut(104, 420, clock);
  canvas.TextOut(104, 440, powerUp);
  canvas.TextOut(150, 420, line1);
  canvas.TextOut(150, 440, line2);
  canvas.Release();
  return want;
}

int DifferingStatusPixels(const Surface& a, const Surface& b) {
  int n = 0;
  // Only the status bar rows 400..479 are compared.
  for (int y = 400; y < 480; ++y)
    for (int x = 0; x < 640; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

TEST(StatusBar, TextsOfTheThirdColumn) {
  struct Case { int Players; std::string HighScore; const char* Line1; std::string Line2; const char* Clock; const char* PowerUp; };
  // Multiplayer shows the name and player count. One player shows the high-score line, which is
  // empty when there is no stored score.
  const Case cases[] = {
      {2, "", "Smudgeclash", "Multiplayer (2 Players)", "5:00", "1:00"},
      {3, "", "Smudgeclash", "Multiplayer (3 Players)", "5:00", "1:00"},
      {1, "0.0% (Inkmonger)", "Current High Score:", "0.0% (Inkmonger)", "2:00", "0:45"},
      {1, "", "Current High Score:", "", "2:00", "0:45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line2);
    MatchGame g(c.Players);
    TextCanvas probe(g.Frame(), g.F().Fonts);
    probe.FontName = "Coolsville";
    probe.FontSize = 12;
    // Without a text renderer both sides would be blank, so the comparison would prove nothing.
    if (probe.TextWidth("Time:") == 0) GTEST_SKIP() << "no text renderer";
    g.Game().HighScoreText = c.HighScore;
    g.Tick();
    EXPECT_EQ(DifferingStatusPixels(g.Frame().Composed(), ExpectedStatusBar(g.F(), c.Clock, c.PowerUp, c.Line1, c.Line2)), 0);
  }
}

TEST(StatusBar, LabelsEndAtXHundred) {
  MatchGame g(2);
  g.Tick();
  TextCanvas probe(g.Frame(), g.F().Fonts);
  probe.FontName = "Coolsville";
  probe.FontSize = 12;
  if (probe.TextWidth("PowerUp:") == 0) GTEST_SKIP() << "no text renderer";
  // The rightmost ink left of the clocks lies just left of x 100.
  for (int top : {420, 440}) {
    int right = -1;
    for (int y = top; y < top + 20; ++y)
      for (int x = 0; x < 104; ++x)
        if (g.Frame().Pixel(x, y) != marker::StatusBar) right = std::max(right, x);
    // The rightmost ink of each label must sit between x 90 and x 99.
    EXPECT_LE(right, 99) << top;
    EXPECT_GE(right, 90) << top;
  }
}

}  // namespace
