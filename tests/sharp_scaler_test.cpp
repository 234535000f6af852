// The frame brought to any size, sharp and even: whole factors are exact
// square blocks, other sizes blend only along the pixels' edges, each frame
// pixel gets its fair share of the output, and redrawing only what a change
// reaches gives what redrawing everything gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/display_mode.h"
#include "platform/sharp_scaler.h"

namespace {

struct Output {
  int Width, Height;
  std::vector<std::uint32_t> Pixels;

  Output(int w, int h) : Width(w), Height(h), Pixels(std::size_t(w) * std::size_t(h), 0xDEADBEEF) {}
  std::uint32_t At(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
  void Write(SharpScaler& scaler, const Surface& frame, const TRect& area) {
    scaler.Write(frame, area, Pixels.data(), Width * 4);
  }
};

Surface RandomFrame(int w, int h, unsigned seed) {
  Surface frame(w, h);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame.Row(y)[x] = random() & 0xFFFFFF;
  return frame;
}

int Channel(std::uint32_t p, int c) { return int(p >> (8 * c)) & 0xFF; }

// The sizes a 640x480 frame is shown at: full screens and resized windows.
struct Size {
  int W, H;
};
constexpr Size kFitSizes[] = {{1024, 768}, {1440, 1080}, {800, 600}, {933, 700}, {1707, 1280}};

}  // namespace

TEST(SharpScaler, WholeFactorsAreSquareBlocksOfEachPixel) {
  const Surface frame = RandomFrame(640, 480, 1);
  for (const int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    SharpScaler scaler;
    scaler.Configure(640, 480, 640 * k, 480 * k, false);
    Output out(640 * k, 480 * k);
    out.Write(scaler, frame, {0, 0, out.Width, out.Height});
    int bad = 0;
    for (int y = 0; y < out.Height; ++y)
      for (int x = 0; x < out.Width; ++x) bad += out.At(x, y) != frame.Row(y / k)[x / k];
    EXPECT_EQ(bad, 0);
  }
}

TEST(SharpScaler, SwapsRedAndBlueForWindowsThatWantIt) {
  Surface frame(640, 480);
  frame.Fill(0x00332211);
  SharpScaler scaler;
  scaler.Configure(640, 480, 1024, 768, true);
  Output out(1024, 768);
  out.Write(scaler, frame, {0, 0, 1024, 768});
  for (const std::uint32_t p : out.Pixels) ASSERT_EQ(p, 0x00112233u);
}

TEST(SharpScaler, AnEdgeBlendsOverOnePixelAtMost) {
  // Black left of column 321 and row 241, white from there: each output row
  // and column crosses the edge with at most one pixel of grey.
  Surface frame(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) frame.Row(y)[x] = x >= 321 || y >= 241 ? 0xFFFFFF : 0;
  for (const Size& size : kFitSizes) {
    SCOPED_TRACE(std::to_string(size.W) + "x" + std::to_string(size.H));
    SharpScaler scaler;
    scaler.Configure(640, 480, size.W, size.H, false);
    Output out(size.W, size.H);
    out.Write(scaler, frame, {0, 0, size.W, size.H});
    const auto grey = [](std::uint32_t p) { return p != 0 && p != 0xFFFFFF; };
    int greyInRow = 0, greyInColumn = 0;
    for (int x = 0; x < size.W; ++x) greyInRow += grey(out.At(x, 0));
    for (int y = 0; y < size.H; ++y) greyInColumn += grey(out.At(0, y));
    EXPECT_LE(greyInRow, 1);
    EXPECT_LE(greyInColumn, 1);
    // And each grey is a true mix of the two sides: grey, not a colour.
    for (const std::uint32_t p : out.Pixels)
      ASSERT_TRUE(Channel(p, 0) == Channel(p, 1) && Channel(p, 1) == Channel(p, 2)) << std::hex << p;
  }
}

TEST(SharpScaler, EveryColumnAndRowGetsItsShareOfTheOutput) {
  // A column lit alone shows with a total weight within a quarter pixel of
  // the scale: none is doubled where its neighbour is not (whole-pixel
  // nearest-neighbour steps would be 0.4 to 0.6 off).
  for (const Size& size : kFitSizes) {
    SCOPED_TRACE(std::to_string(size.W) + "x" + std::to_string(size.H));
    for (const bool columns : {true, false}) {
      const int n = columns ? 640 : 480, shown = columns ? size.W : size.H;
      const double scale = double(shown) / n;
      SharpScaler scaler;
      // One row (or column) of the frame, shown along one line of output.
      scaler.Configure(columns ? n : 1, columns ? 1 : n, columns ? shown : 1, columns ? 1 : shown, false);
      Surface frame(columns ? n : 1, columns ? 1 : n);
      Output out(columns ? shown : 1, columns ? 1 : shown);
      double worst = 0;
      for (int i = 0; i < n; ++i) {
        frame.Fill(0);
        frame.Row(columns ? 0 : i)[columns ? i : 0] = 0xFF;
        out.Write(scaler, frame, {0, 0, out.Width, out.Height});
        double ink = 0;
        for (const std::uint32_t p : out.Pixels) ink += Channel(p, 0) / 255.0;
        worst = std::max(worst, std::abs(ink - scale));
      }
      EXPECT_LE(worst, 0.25) << (columns ? "columns" : "rows");
    }
  }
}

TEST(SharpScaler, RedrawingWhatAChangeReachesEqualsRedrawingEverything) {
  for (const Size& size : kFitSizes) {
    SCOPED_TRACE(std::to_string(size.W) + "x" + std::to_string(size.H));
    SharpScaler scaler;
    scaler.Configure(640, 480, size.W, size.H, true);
    Surface frame = RandomFrame(640, 480, 2);
    Output partial(size.W, size.H);
    partial.Write(scaler, frame, {0, 0, size.W, size.H});
    // Changes at the corners, along the edges and in the middle, a pixel to
    // a band wide.
    const RowSpan changes[] = {{0, 1, 0, 1},       {479, 480, 639, 640}, {100, 101, 0, 640},
                               {0, 480, 317, 318}, {200, 260, 64, 96},   {478, 480, 0, 2}};
    std::mt19937 random(3);
    for (const RowSpan& change : changes) {
      for (int y = change.Top; y < change.Bottom; ++y)
        for (int x = change.Left; x < change.Right; ++x) frame.Row(y)[x] = random() & 0xFFFFFF;
      const TRect reached = scaler.Reached(change);
      EXPECT_LT(reached.Left, reached.Right);
      partial.Write(scaler, frame, reached);
    }
    Output whole(size.W, size.H);
    whole.Write(scaler, frame, {0, 0, size.W, size.H});
    EXPECT_TRUE(partial.Pixels == whole.Pixels);
  }
  SharpScaler scaler;
  scaler.Configure(640, 480, 1024, 768, false);
  EXPECT_EQ(scaler.Reached({480, 500}), TRect{});  // below the frame: nothing
  EXPECT_EQ(scaler.Reached({0, 480}), (TRect{0, 0, 1024, 768}));
}
