// Text: the Windows-1252 conversion, font lookup, sizes, widths, drawing,
// clipping and the brush box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/cp1252.h"
#include "platform/font_cache.h"
#include "platform/sdl/sdl_text.h"
#include "platform/surface.h"
#include "platform/text_canvas.h"

namespace {

// Decodes one UTF-8 sequence at `at`; returns the code point and advances.
char32_t DecodeUtf8(const std::string& s, std::size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  ++at;
  for (int i = 0; i < extra; ++i) c = (c << 6) | (static_cast<unsigned char>(s[at++]) & 0x3F);
  return c;
}

struct InkBox {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;  // inclusive; Right < 0: no ink
};

InkBox Ink(const TextMask& m) {
  InkBox box;
  for (int y = 0; y < m.Height; ++y)
    for (int x = 0; x < m.Width; ++x)
      if (m.Coverage[std::size_t(y) * m.Width + x] > 0) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

constexpr const char* kFace = "Coolsville";

}  // namespace

TEST(Cp1252, MapsBytesToCodePoints) {
  struct Case {
    unsigned char Byte;
    char32_t CodePoint;
  };
  const Case cases[] = {
      {'A', U'A'},     {' ', U' '},       {0x7F, 0x7F},      {0xB7, 0x00B7},    {0xA0, 0x00A0},
      {0xE9, 0x00E9},  {0xFF, 0x00FF},    {0x80, 0x20AC},    {0x85, 0x2026},    {0x8A, 0x0160},
      {0x92, 0x2019},  {0x99, 0x2122},    {0x9F, 0x0178},    {0x81, 0xFFFD},    {0x8D, 0xFFFD},
      {0x8F, 0xFFFD},  {0x90, 0xFFFD},    {0x9D, 0xFFFD},    {0x00, 0xFFFD},
  };
  for (const Case& c : cases) {
    const std::string utf8 = Cp1252ToUtf8(std::string(1, char(c.Byte)));
    std::size_t at = 0;
    EXPECT_EQ(DecodeUtf8(utf8, at), c.CodePoint) << "byte " << int(c.Byte);
    EXPECT_EQ(at, utf8.size()) << "byte " << int(c.Byte);
  }
}

TEST(Cp1252, EveryByteBecomesExactlyOneCodePoint) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  std::size_t at = 0;
  for (int b = 0; b < 256; ++b) {
    ASSERT_LT(at, utf8.size());
    const char32_t c = DecodeUtf8(utf8, at);
    EXPECT_NE(c, 0u);
    if (b >= 1 && (b < 0x80 || b >= 0xA0)) {
      EXPECT_EQ(c, char32_t(b));
    }
  }
  EXPECT_EQ(at, utf8.size());
}

TEST(FontCache, CoolsvilleFindsTheCartoonFace) {
  SdlText text;
  FontCache fonts(text);
  EXPECT_NE(text.FileFor(kFace).find("ComicNeue"), std::string::npos) << text.FileFor(kFace);
  // An unknown name still finds some face through the system's fallback.
  EXPECT_FALSE(text.FileFor("No Such Face Anywhere").empty());
  EXPECT_GT(fonts.Width("No Such Face Anywhere", 12, "Hello"), 0);
}

TEST(FontCache, PointSizesAreFor96Dpi) {
  SdlText text;
  FontCache fonts(text);
  // At 96 dpi 12 pt is a 16 px em and 18 pt a 24 px em: the line and the
  // capitals grow by exactly half.
  const TextMask& small = fonts.Render(kFace, 12, "H");
  const int smallLine = small.Height;
  const InkBox smallInk = Ink(small);
  const TextMask& large = fonts.Render(kFace, 18, "H");
  const InkBox largeInk = Ink(large);
  EXPECT_GE(smallLine, 16);
  EXPECT_LE(smallLine, 24);
  EXPECT_NEAR(large.Height, smallLine * 1.5, 1.5);
  const int smallCap = smallInk.Bottom - smallInk.Top + 1;
  const int largeCap = largeInk.Bottom - largeInk.Top + 1;
  EXPECT_GE(smallCap, 9);    // a capital is about 0.7 em
  EXPECT_LE(smallCap, 13);
  EXPECT_NEAR(largeCap, smallCap * 1.5, 1.5);
}

TEST(FontCache, WidthsMatchWhatIsDrawn) {
  SdlText text;
  FontCache fonts(text);
  for (const char* text : {"A", "Hello", "FPS: 30", "2P Game (War)", "\xB7 Credits", "0.0% (Inkmonger)"}) {
    SCOPED_TRACE(text);
    const int width = fonts.Width(kFace, 18, text);
    const TextMask& mask = fonts.Render(kFace, 18, text);
    EXPECT_GT(width, 0);
    EXPECT_EQ(mask.Width, width);
    const InkBox ink = Ink(mask);
    ASSERT_GE(ink.Right, 0);
    EXPECT_LT(ink.Right, width);
  }
  EXPECT_GT(fonts.Width(kFace, 18, "Hello, world"), fonts.Width(kFace, 18, "Hello"));
  EXPECT_EQ(fonts.Width(kFace, 18, ""), 0);
  EXPECT_EQ(fonts.Render(kFace, 18, "").Width, 0);
  EXPECT_EQ(fonts.Render(kFace, 18, "").Height, fonts.Render(kFace, 18, "x").Height);
}

TEST(FontCache, MiddleDotIsASmallMarkAtMidHeight) {
  SdlText text;
  FontCache fonts(text);
  const TextMask& dot = fonts.Render(kFace, 18, "\xB7");
  const InkBox ink = Ink(dot);
  ASSERT_GE(ink.Right, 0) << "the cursor mark draws nothing";
  EXPECT_LE(ink.Right - ink.Left, 6);
  EXPECT_LE(ink.Bottom - ink.Top, 6);
  // Above the baseline, unlike a full stop: centred on the x-height.
  const InkBox stop = Ink(fonts.Render(kFace, 18, "."));
  EXPECT_LT(ink.Bottom, stop.Top);
}

TEST(FontCache, NoFontMeansNothingDrawn) {
  SdlText text;
  FontCache fonts(text);
  EXPECT_EQ(fonts.Width(kFace, 0, "Hello"), 0);
  EXPECT_TRUE(fonts.Render(kFace, 0, "Hello").Coverage.empty());
  EXPECT_TRUE(fonts.Render(kFace, -5, "Hello").Coverage.empty());
}

TEST(FontCache, ManyDifferentTextsStayCorrect) {
  // The clocks make new texts every second; old ones are dropped, and a text
  // drawn again renders the same.
  SdlText text;
  FontCache fonts(text);
  const TextMask first = fonts.Render(kFace, 12, "Time 0:00");
  for (int i = 0; i < 3000; ++i) fonts.Render(kFace, 12, "Time " + std::to_string(i));
  const TextMask& again = fonts.Render(kFace, 12, "Time 0:00");
  EXPECT_EQ(again.Width, first.Width);
  EXPECT_EQ(again.Coverage, first.Coverage);
}

class TextCanvasTest : public ::testing::Test {
 protected:
  SdlText Text;
  FontCache Fonts{Text};

  // Draws `text` black on white at (x, y) on a w x h surface.
  Surface Draw(int w, int h, int x, int y, std::string_view text) {
    Surface s(w, h);
    s.Fill(clWhite);
    TextCanvas canvas(s, Fonts);
    canvas.BrushClear = true;
    canvas.FontName = kFace;
    canvas.FontSize = 18;
    canvas.FontColor = clBlack;
    canvas.TextOut(x, y, text);
    return s;
  }
};

TEST_F(TextCanvasTest, TopLeftOfTheTextIsAtThePoint) {
  const TextMask& mask = Fonts.Render(kFace, 18, "Hello");
  const Surface s = Draw(200, 60, 30, 20, "Hello");
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool inBox = x >= 30 && x < 30 + mask.Width && y >= 20 && y < 20 + mask.Height;
      const int a = inBox ? mask.Coverage[std::size_t(y - 20) * mask.Width + (x - 30)] : 0;
      const int expected = (255 * (255 - a) + 127) / 255;
      ASSERT_EQ(s.Pixel(x, y), RGBColor(expected, expected, expected)) << x << "," << y;
    }
}

TEST_F(TextCanvasTest, ClipsAtEveryEdgeLikeTheUnclippedText) {
  // The same text on a large surface is the reference; a small surface shows
  // exactly the part that falls on it.
  const int w = 30, h = 14;
  const int offsets[][2] = {{-7, -9}, {-40, 3}, {20, -5}, {22, 8}, {-3, 10}, {5, 2}, {-500, -500}, {29, 13},
                            {30, 0}, {0, 14}, {2000000000, 0}, {-2000000000, -2000000000}};
  for (auto [x, y] : offsets) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const Surface reference = Draw(300, 100, 100, 50, "Clip me");
    const Surface small = Draw(w, h, x, y, "Clip me");
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        const long long rx = 100LL + px - x, ry = 50LL + py - y;
        const bool onRef = rx >= 0 && rx < 300 && ry >= 0 && ry < 100;
        const TColor want = onRef ? reference.Pixel(int(rx), int(ry)) : clWhite;
        ASSERT_EQ(small.Pixel(px, py), want) << px << "," << py;
      }
  }
}

TEST_F(TextCanvasTest, FilledBrushPaintsTheTextBoxFirst) {
  Surface s(120, 60);
  s.Fill(clBlack);
  TextCanvas canvas(s, Fonts);
  canvas.BrushClear = false;
  canvas.BrushColor = RGBColor(255, 0, 0);
  canvas.FontName = kFace;
  canvas.FontSize = 12;
  canvas.FontColor = RGBColor(0, 0, 255);
  canvas.TextOut(10, 5, "Wide");
  const int w = canvas.TextWidth("Wide"), h = canvas.TextHeight("Wide");
  int solidFont = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      const TColor c = s.Pixel(x, y);
      const bool inBox = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
      if (!inBox) {
        ASSERT_EQ(c, clBlack) << x << "," << y;
      } else {
        // Red background blended towards blue: never any green, never black.
        ASSERT_EQ(ColorG(c), 0);
        ASSERT_EQ(ColorR(c) + ColorB(c), 255) << x << "," << y;
        solidFont += c == RGBColor(0, 0, 255);
      }
    }
  EXPECT_GT(solidFont, 0);
}

TEST_F(TextCanvasTest, AnyByteStringDrawsWithoutACrash) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  const std::string texts[] = {all, std::string("a\0b\0\0c", 6), std::string(1, '\0'), std::string(600, '\x81'),
                               "\xFF\xFE\xFD\x80\x9F"};
  for (const std::string& text : texts) {
    Draw(640, 480, 3, 3, text);
    EXPECT_GT(Fonts.Width(kFace, 18, text), 0);
  }
}

TEST_F(TextCanvasTest, MegabyteTextDrawsLikeItsLeadingPart) {
  // A high-score file's first line may be megabytes long: what shows is the
  // same as for a leading part that already runs past the right edge.
  std::string huge;
  for (int i = 0; huge.size() < (1u << 20); ++i) huge += i % 7 == 0 ? " il.|" : "W\xE9\x81m";
  const struct {
    int X;
    std::size_t Leading;
  } cases[] = {{340, 400}, {0, 800}, {-5000, 12000}, {639, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    const Surface whole = Draw(640, 480, c.X, 245, huge);
    const Surface leading = Draw(640, 480, c.X, 245, std::string_view(huge).substr(0, c.Leading));
    ASSERT_TRUE(std::equal(whole.Data(), whole.Data() + 640 * 480, leading.Data()));
  }
}
