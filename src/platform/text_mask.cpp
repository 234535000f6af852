#include "platform/text_mask.h"

#include <algorithm>

#include "platform/surface.h"

namespace {

// One channel of the font colour laid over the surface with coverage a.
int Blend(int font, int dst, int a) { return (font * a + dst * (255 - a) + 127) / 255; }

}  // namespace

void DrawTextMask(Surface& target, const TextMask& mask, int x, int y, const TextStyle& style, RowSpan rows,
                  ColumnSpan columns) {
  const int w = target.Width(), h = target.Height();
  // The text's box on the surface, clipped at every edge.
  const int left = std::max({x, 0, columns.Left});
  const int top = std::max({y, 0, rows.Top});
  const int right = std::min<long long>({0LL + x + mask.Width, 0LL + w, 0LL + columns.Right});
  const int bottom = std::min<long long>({0LL + y + mask.Height, 0LL + h, 0LL + rows.Bottom});
  if (left >= right || top >= bottom) return;

  if (!style.BrushClear) {
    const TColor fill = ColorBits(style.BrushColor);
    for (int row = top; row < bottom; ++row) std::fill(target.Row(row) + left, target.Row(row) + right, fill);
  }
  if (mask.Coverage.empty()) return;

  const TColor font = style.FontColor;
  const int fr = ColorR(font), fg = ColorG(font), fb = ColorB(font);
  const TColor solid = ColorBits(font);
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* cover = &mask.Coverage[std::size_t(row - y) * mask.Width + (left - x)];
    TColor* dst = target.Row(row) + left;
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
