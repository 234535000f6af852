#include "platform/text_canvas.h"

#include <algorithm>

#include "platform/font_cache.h"

namespace {

// One channel of the font colour laid over the surface with coverage a.
int Blend(int font, int dst, int a) { return (font * a + dst * (255 - a) + 127) / 255; }

}  // namespace

void TextCanvas::TextOut(int x, int y, std::string_view text) {
  text = VisiblePart(x, text);
  const TextMask& mask = Fonts_.Render(FontName, FontSize, text);
  const int w = Target_.Width(), h = Target_.Height();
  // The text's box on the surface, clipped at every edge.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min<long long>(0LL + x + mask.Width, w);
  const int bottom = std::min<long long>(0LL + y + mask.Height, h);
  if (left >= right || top >= bottom) return;

  if (!BrushClear) {
    const TColor fill = ColorBits(BrushColor);
    for (int row = top; row < bottom; ++row) std::fill(Target_.Row(row) + left, Target_.Row(row) + right, fill);
  }
  if (mask.Coverage.empty()) return;

  const int fr = ColorR(FontColor), fg = ColorG(FontColor), fb = ColorB(FontColor);
  const TColor solid = ColorBits(FontColor);
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* cover = &mask.Coverage[std::size_t(row - y) * mask.Width + (left - x)];
    TColor* dst = Target_.Row(row) + left;
    for (int i = 0; i < right - left; ++i) {
      const int a = cover[i];
      if (a == 0) continue;
      if (a == 255) {
        dst[i] = solid;
        continue;
      }
      const TColor d = dst[i];
      dst[i] = RGBColor(Blend(fr, ColorR(d), a), Blend(fg, ColorG(d), a), Blend(fb, ColorB(d), a));
    }
  }
}

std::string_view TextCanvas::VisiblePart(int x, std::string_view text) {
  // A text may be megabytes long (a high-score file's first line); laying
  // it all out would take seconds and hundreds of megabytes, and copying it
  // into the cache key every tick would cost milliseconds. When a prefix
  // already reaches well past the right edge, nothing after it can show: a
  // glyph reaches back at most a few pixels over its pen position.
  const long long room = std::max(0LL, 0LL + Target_.Width() - x);
  const std::size_t prefix = std::size_t(2 * room + 16);
  if (text.size() <= prefix) return text;
  constexpr int kReachBack = 64;
  if (Fonts_.Width(FontName, FontSize, text.substr(0, prefix)) > room + kReachBack) return text.substr(0, prefix);
  return text;  // mostly zero-width characters: draw the lot
}

int TextCanvas::TextWidth(std::string_view text) { return Fonts_.Width(FontName, FontSize, text); }

int TextCanvas::TextHeight(std::string_view text) { return Fonts_.Render(FontName, FontSize, text).Height; }
