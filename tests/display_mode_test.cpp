#include <gtest/gtest.h>

#include "platform/display_mode.h"

TEST(DisplayMode, TheFrameTakesTheLargestWholeFactorThatFitsCentred) {
  struct Case {
    int W, H;
    TRect Area;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},        // a window at scale 2
      {800, 600, {80, 60, 720, 540}},        // factor 1, black around it
      {1920, 1080, {320, 60, 1600, 1020}},   // factor 2: the height decides
      {1940, 1500, {10, 30, 1930, 1470}},    // factor 3
      {3840, 2160, {640, 120, 3200, 2040}},  // factor 4
      {1279, 959, {319, 239, 959, 719}},     // just short of 2: factor 1
      {5120, 3840, {0, 0, 5120, 3840}},      // factor 8
      {6000, 4000, {440, 80, 5560, 3920}},   // factor 8: the height decides
      {7000, 5000, {300, 100, 6700, 4900}},  // factor 10: the screen may take more than a window
      // Smaller than the frame: the largest 4:3 area, centred.
      {320, 240, {0, 0, 320, 240}},
      {600, 200, {167, 0, 433, 200}},
      {400, 600, {0, 150, 400, 450}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    EXPECT_EQ(FrameArea(c.W, c.H), c.Area);
  }
}

TEST(DisplayMode, FitTakesTheLargest4To3AreaCentredAfterAWholePrescale) {
  struct Case {
    int W, H;
    TRect Area;
    int Prescale;  // the whole factor before the smooth step
  };
  const Case cases[] = {
      {1366, 768, {171, 0, 1195, 768}, 2},   // a laptop: 1024x768, not 640x480
      {1920, 1080, {240, 0, 1680, 1080}, 3},
      {800, 600, {0, 0, 800, 600}, 2},
      {640, 480, {0, 0, 640, 480}, 1},       // 1x: nothing to smooth
      {1280, 960, {0, 0, 1280, 960}, 2},     // a whole factor: the prescale alone
      {1920, 1440, {0, 0, 1920, 1440}, 3},
      {1000, 700, {33, 0, 966, 700}, 2},     // a resized window: 933.3 wide, rounded down
      {1333, 1000, {0, 0, 1333, 1000}, 3},   // such a size fits itself whole
      {1400, 1400, {0, 175, 1400, 1225}, 3}, // narrower than 4:3: the width decides
      {320, 240, {0, 0, 320, 240}, 1},       // smaller than the frame
      {0, 0, {0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    const TRect area = FitArea(c.W, c.H);
    EXPECT_EQ(area, c.Area);
    EXPECT_EQ(area, FrameArea(c.W, c.H, ScaleMode::Fit));
    EXPECT_EQ(Prescale(kFrameWidth, area.Right - area.Left), c.Prescale);
    EXPECT_EQ(Prescale(kFrameHeight, area.Bottom - area.Top), c.Prescale);
  }
  // Integer mode is the whole factor's area.
  EXPECT_EQ(FrameArea(1366, 768, ScaleMode::Integer), (TRect{363, 144, 1003, 624}));
}

TEST(DisplayMode, ScaleModesHaveTheirNames) {
  for (const ScaleMode mode : {ScaleMode::Fit, ScaleMode::Integer})
    EXPECT_EQ(ParseScaleMode(ScaleModeName(mode)), mode);
  for (const char* bad : {"", "Fit", "fit ", "integral", "stretch"}) EXPECT_FALSE(ParseScaleMode(bad)) << bad;
  // The plain window is a fixed 640x480 window, whatever the mode.
  EXPECT_TRUE((DisplayMode{1, false, ScaleMode::Integer}).Plain());
  EXPECT_TRUE(DisplayMode{}.Plain());
  EXPECT_FALSE((DisplayMode{1, false, ScaleMode::Fit, true}).Plain());
}

TEST(DisplayMode, AWindowScaleShrinksToWhatFits) {
  EXPECT_EQ(ScaleThatFits(2, 1920, 1080), 2);
  EXPECT_EQ(ScaleThatFits(3, 1920, 1080), 2);
  EXPECT_EQ(ScaleThatFits(8, 1366, 768), 1);
  EXPECT_EQ(ScaleThatFits(4, 800, 600), 1);
  EXPECT_EQ(ScaleThatFits(5, 320, 240), 1);  // never below 1
  EXPECT_EQ(ScaleThatFits(8, 10000, 10000), 8);
}

TEST(DisplayMode, ScalesAreWholeNumbersFromOneToEight) {
  for (const char* good : {"1", "8", "02"}) EXPECT_TRUE(ParseScale(good).has_value()) << good;
  EXPECT_EQ(ParseScale("5"), 5);
  for (const char* bad : {"", "0", "9", "-1", "+2", "2.0", "2 ", " 2", "two", "4294967298"})
    EXPECT_FALSE(ParseScale(bad).has_value()) << bad;
}
