// The copy-on-write surface the match paints on: copies share rows until
// one writes, and what it paints and reports equals the plain surface's.
#include <gtest/gtest.h>

#include "platform/composed_frame.h"
#include "platform/shared_surface.h"
#include "platform/surface.h"

namespace {

Picture Solid(TColor colour) {
  Picture p;
  p.Width = 640;
  p.Height = 480;
  p.BitCount = 24;
  p.Pixels.assign(640 * 480, colour);
  return p;
}

TEST(SharedSurface, ACopyKeepsItsPixelsWhileTheOtherPaints) {
  SharedSurface a(Solid(0x102030));
  const SharedSurface before = a;
  SharedSurface b = a;
  b.FillEllipse(100, 100, 300, 200, 0x80FF80);
  a.FillEllipse(0, 0, 50, 50, 0xFF80FF);
  EXPECT_EQ(before.Pixel(200, 150), 0x102030u);
  EXPECT_EQ(a.Pixel(200, 150), 0x102030u);
  EXPECT_EQ(b.Pixel(200, 150), 0x80FF80u);
  EXPECT_EQ(b.Pixel(25, 25), 0x102030u);
  EXPECT_EQ(a.Pixel(25, 25), 0xFF80FFu);
  EXPECT_TRUE(before.SamePixels(SharedSurface(Solid(0x102030))));
}

TEST(SharedSurface, PaintsAndReportsAsTheClearPenSurfaceDoes) {
  struct Box { int X1, Y1, X2, Y2; };
  const Box boxes[] = {{100, 124, 128, 152}, {-19, 110, 37, 166}, {134, 238, 494, 598}, {600, -10, 660, 30},
                       {10, 10, 11, 11}, {50, 50, 50, 80}};
  SharedSurface shared(Solid(0xC8C8C8));
  Surface plain(640, 480);
  plain.Fill(0xC8C8C8);
  plain.PenClear = true;
  shared.ForgetChanges();
  plain.ForgetChanges();
  for (const Box& b : boxes) {
    shared.FillEllipse(b.X1, b.Y1, b.X2, b.Y2, 0xFFC080);
    plain.BrushColor = 0xFFC080;
    plain.FillEllipse(b.X1, b.Y1, b.X2, b.Y2);
  }
  for (int y = 0; y < 480; ++y) {
    ASSERT_EQ(shared.ChangedTiles(y), plain.ChangedTiles(y)) << "row " << y;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(shared.Pixel(x, y), plain.Pixel(x, y)) << x << "," << y;
  }
  // Painting the same again changes nothing, and reports nothing.
  shared.ForgetChanges();
  shared.FillEllipse(100, 124, 128, 152, 0xFFC080);
  for (int y = 0; y < 480; ++y) EXPECT_FALSE(shared.RowChanged(y)) << y;
}

TEST(SharedSurface, HashFollowsThePixelsNotTheHistory) {
  SharedSurface a(Solid(0x000000));
  SharedSurface b(640, 480);
  EXPECT_EQ(a.Hash(), b.Hash());
  a.SetPixel(3, 4, 0x123456);
  const std::uint64_t painted = a.Hash();
  EXPECT_NE(painted, b.Hash());
  b.SetPixel(3, 4, 0x123456);
  EXPECT_EQ(b.Hash(), painted);
  a.SetPixel(3, 4, 0);  // a remembered row hash must not outlive a write
  EXPECT_NE(a.Hash(), painted);
  EXPECT_EQ(a.Hash(), SharedSurface(640, 480).Hash());
}

}  // namespace

namespace {

// A canvas assigned a snapshot says nothing true about what changed: the
// frame must compare, or it keeps showing paint the snapshot never had.
TEST(SharedSurface, AFrameFollowsACanvasRestoredFromASnapshot) {
  SharedSurface canvas(Solid(0xC8C8C8));
  ComposedFrame frame(640, 480);
  frame.CopyFrom(canvas);
  frame.TakeChangedRows();
  const SharedSurface snapshot = canvas;
  canvas.FillEllipse(100, 100, 140, 140, 0x80FF80);
  frame.CopyFrom(canvas);
  ASSERT_EQ(frame.Pixel(120, 120), 0x80FF80u);
  frame.TakeChangedRows();

  canvas = snapshot;
  frame.ResyncGround();
  frame.CopyFrom(canvas);
  EXPECT_EQ(frame.Pixel(120, 120), 0xC8C8C8u);
  const std::vector<RowSpan> rows = frame.TakeChangedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Top, 100);
  EXPECT_EQ(rows[0].Bottom, 140);
}

}  // namespace
