#include <gtest/gtest.h>

#include <tuple>

#include "platform/surface.h"

namespace {

Picture Checker(int w, int h, TColor a, TColor b) {
  Picture p;
  p.Width = w;
  p.Height = h;
  p.BitCount = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Pixels.push_back((x + y) % 2 ? a : b);
  return p;
}

// Counts pixels that differ from `background`, and checks each lies in the box.
int ChangedInside(const Surface& s, TColor background, int x1, int y1, int x2, int y2, TColor only) {
  int changed = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const TColor c = s.Pixel(x, y);
      if (c == background) continue;
      ++changed;
      EXPECT_EQ(c, only) << x << "," << y;
      EXPECT_TRUE(x >= x1 && x < x2 && y >= y1 && y < y2) << x << "," << y;
    }
  return changed;
}

}  // namespace

TEST(Surface, FilledEllipseIsExactColourInsideItsBoxAndClipped) {
  // Boxes from the game: a normal disc, a thick disc, the spray blot, and
  // each clipped at an edge (the canvas is 640x480).
  const std::tuple<int, int, int, int> boxes[] = {
      {100, 100, 128, 128}, {100, 100, 156, 156}, {-166, -142, 194, 218},
      {-5, 200, 23, 228},   {-19, 10, 37, 66},    {620, 450, 648, 478},
      {300, 460, 328, 488}, {0, 0, 1, 1},         {10, 10, 11, 40},
  };
  for (auto [x1, y1, x2, y2] : boxes) {
    Surface s(640, 480);
    s.Fill(0x123456);
    s.PenClear = true;
    s.BrushColor = 0x80FF80;
    s.FillEllipse(x1, y1, x2, y2);
    const int changed = ChangedInside(s, 0x123456, x1, y1, x2, y2, 0x80FF80);
    EXPECT_GT(changed, 0) << x1 << "," << y1;
  }
}

TEST(Surface, FilledDiscIsSymmetricAndRoughlyRound) {
  Surface s(100, 100);
  s.PenClear = true;
  s.BrushColor = 0xFF;
  s.FillEllipse(10, 20, 38, 48);  // 28x28
  int count = 0;
  for (int y = 20; y < 48; ++y)
    for (int x = 10; x < 38; ++x) {
      const bool in = s.Pixel(x, y) == 0xFF;
      count += in;
      EXPECT_EQ(in, s.Pixel(47 - x, y) == 0xFF);   // mirror left-right
      EXPECT_EQ(in, s.Pixel(x, 67 - y) == 0xFF);   // mirror top-bottom
    }
  // Area of a circle of diameter 28 is about 615.8.
  EXPECT_NEAR(count, 616, 20);
  // The box's middle row runs edge to edge; its corners stay untouched.
  EXPECT_EQ(s.Pixel(10, 34), 0xFFu);
  EXPECT_EQ(s.Pixel(37, 34), 0xFFu);
  EXPECT_EQ(s.Pixel(10, 20), 0u);
}

TEST(Surface, SolidPenOutlinesInBlackAndEmptyBoxesDrawNothing) {
  Surface s(64, 64);
  s.Fill(0x777777);
  s.BrushColor = 0xFF;
  s.PenClear = false;
  s.FillEllipse(8, 8, 40, 40);
  EXPECT_EQ(s.Pixel(8, 24), clBlack);
  EXPECT_EQ(s.Pixel(24, 24), 0xFFu);
  Surface t(16, 16);
  t.PenClear = true;
  t.BrushColor = 0xFF;
  t.FillEllipse(5, 5, 5, 9);
  t.FillEllipse(700, 700, 720, 720);
  t.FillEllipse(-40, -40, -20, -20);
  EXPECT_EQ(ChangedInside(t, 0, 0, 0, 0, 0, 0xFF), 0);
}

TEST(Surface, KeyedDrawSkipsOnlyTheExactKeyAndClipsAtEveryEdge) {
  const TColor key = 0xFFFFFF, nearKey = 0xFFFFFE;
  const Picture pic = Checker(10, 6, key, nearKey);
  const std::tuple<int, int> places[] = {{0, 0}, {-5, -3}, {35, 29}, {-9, 10}, {38, -5},
                                         {40, 0}, {0, 32}, {-10, 0}, {0, -6}};
  for (auto [px, py] : places) {
    Surface s(40, 32);
    s.Fill(0x010203);
    s.DrawKeyed(pic, px, py, key);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) {
        const int sx = x - px, sy = y - py;
        const bool covered = sx >= 0 && sx < 10 && sy >= 0 && sy < 6;
        const TColor want = covered && pic.At(sx, sy) != key ? pic.At(sx, sy) : 0x010203;
        ASSERT_EQ(s.Pixel(x, y), want) << "at " << px << "," << py << " pixel " << x << "," << y;
      }
  }
}

TEST(Surface, OpaqueDrawAndWholeCopyReplaceEveryPixel) {
  const Picture pic = Checker(7, 5, 0xABCDEF, 0xFFFFFF);
  Surface s(20, 10);
  s.Draw(pic, 16, 8);
  EXPECT_EQ(s.Pixel(16, 8), 0xFFFFFFu);
  EXPECT_EQ(s.Pixel(17, 8), 0xABCDEFu);
  EXPECT_EQ(s.Pixel(19, 9), 0xFFFFFFu);
  EXPECT_EQ(s.Pixel(15, 8), 0u);
  Surface t(20, 10);
  t.Fill(0x444444);
  t.CopyFrom(s);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(t.Pixel(x, y), s.Pixel(x, y));
  // An adopted picture is the surface: its size and every pixel.
  Surface u(20, 10);
  u.Adopt(Picture(pic));
  ASSERT_EQ(u.Width(), pic.Width);
  ASSERT_EQ(u.Height(), pic.Height);
  for (int y = 0; y < pic.Height; ++y)
    for (int x = 0; x < pic.Width; ++x) ASSERT_EQ(u.Pixel(x, y), pic.At(x, y));
}

TEST(Surface, RecordsOnlyRowsAndColumnTilesWhosePixelsChanged) {
  const Picture block = Checker(4, 3, 0x0000FF, 0x0000FF);
  struct Case {
    const char* Name;
    void (*Draw)(Surface&, const Picture&);
    int Top, Bottom;  // the rows recorded as changed; Top == Bottom for none
    int Left, Right;  // the columns the changed rows' tiles cover in all
  };
  const Case cases[] = {
      {"a disc over its own colour", [](Surface& s, const Picture&) { s.FillEllipse(10, 10, 38, 38); }, 0, 0, 0, 0},
      {"a disc further down", [](Surface& s, const Picture&) { s.FillEllipse(10, 40, 38, 68); }, 40, 68, 10, 38},
      {"a disc in another colour",
       [](Surface& s, const Picture&) {
         s.BrushColor = 0x00FF00;
         s.FillEllipse(10, 10, 38, 38);
       },
       10, 38, 10, 38},
      {"a picture over itself", [](Surface& s, const Picture& p) { s.Draw(p, 50, 20); }, 0, 0, 0, 0},
      {"a picture moved", [](Surface& s, const Picture& p) { s.Draw(p, 50, 21); }, 23, 24, 50, 54},
      {"a keyed picture, all key", [](Surface& s, const Picture& p) { s.DrawKeyed(p, 0, 0, 0x0000FF); }, 0, 0, 0, 0},
      {"a keyed picture", [](Surface& s, const Picture& p) { s.DrawKeyed(p, 0, 60, 0x123456); }, 60, 63, 0, 4},
      {"a pixel set to its value", [](Surface& s, const Picture&) { s.SetPixel(5, 70, 0); }, 0, 0, 0, 0},
      {"a pixel set", [](Surface& s, const Picture&) { s.SetPixel(5, 70, 1); }, 70, 71, 5, 6},
      {"a fill", [](Surface& s, const Picture&) { s.Fill(0); }, 0, 80, 0, 64},
      {"a picture adopted", [](Surface& s, const Picture&) { s.Adopt(Checker(64, 80, 1, 2)); }, 0, 80, 0, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface s(64, 80);
    s.PenClear = true;
    s.BrushColor = 0xFF;
    s.FillEllipse(10, 10, 38, 38);
    s.Draw(block, 50, 20);
    s.ForgetChanges();
    c.Draw(s, block);
    std::uint32_t tiles = 0;
    for (int y = 0; y < 80; ++y) {
      EXPECT_EQ(s.RowChanged(y), y >= c.Top && y < c.Bottom) << y;
      tiles |= s.ChangedTiles(y);
    }
    // Tiles of 2 columns here: a narrow change is not counted as its whole row.
    EXPECT_EQ(tiles, s.TilesOf(c.Left, c.Right));
  }
  Surface s(64, 1);
  ASSERT_EQ(s.TileWidth(), 2);
  EXPECT_EQ(s.TilesOf(0, 64), s.AllTiles());
  EXPECT_EQ(s.TilesOf(3, 6), 0b110u);
  EXPECT_EQ(s.TilesOf(-5, 1), 1u);
  EXPECT_EQ(s.TilesOf(62, 99), 1u << 31);
  EXPECT_EQ(s.TilesOf(64, 70), 0u);
}
