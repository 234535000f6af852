#include "platform/glyph_text.h"

#include <algorithm>
#include <vector>

namespace {

// The soft hyphen is the one default-ignorable character of Windows-1252:
// the shaper hides it (no advance, no ink) and kerns the bytes around it as
// if it were not there.
constexpr unsigned char kSoftHyphen = 0xAD;

// Whole pixels of a 1/64 px position, rounded down.
int Floor64(long long x) { return int((x & -64LL) / 64); }

int KernOf(const AtlasFont& font, unsigned char first, unsigned char second) {
  const AtlasKern key{first, second, 0};
  const auto less = [](const AtlasKern& a, const AtlasKern& b) {
    return a.First != b.First ? a.First < b.First : a.Second < b.Second;
  };
  const auto it = std::lower_bound(font.Kerns.begin(), font.Kerns.end(), key, less);
  return it != font.Kerns.end() && it->First == first && it->Second == second ? it->Adjust : 0;
}

}  // namespace

TextMask GlyphText::Rasterize(const std::string& face, int points, std::string_view text) {
  const auto font = std::find_if(Fonts_.begin(), Fonts_.end(),
                                 [&](const AtlasFont& f) { return f.Points == points && face == f.Face; });
  TextMask mask;
  if (font == Fonts_.end()) return mask;
  mask.Height = font->Height;

  // Pen positions, and the box of the text relative to the first pen
  // position and the line's top.
  std::vector<long long> pens(text.size());
  long long pen = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = font->Height;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const AtlasGlyph& glyph = font->Glyphs[byte];
    pens[i] = pen;
    pen += glyph.Advance;
    if (byte != kSoftHyphen) {
      std::size_t next = i + 1;
      while (next < text.size() && static_cast<unsigned char>(text[next]) == kSoftHyphen) ++next;
      if (next < text.size()) pen += KernOf(*font, byte, static_cast<unsigned char>(text[next]));
    }
    const int left = Floor64(pens[i]) + glyph.BoxLeft;
    const int top = font->Ascent - glyph.BoxTop;
    minX = std::min(minX, left);
    maxX = std::max(maxX, left + glyph.BoxWidth);
    minY = std::min(minY, top);
    maxY = std::max(maxY, top + glyph.BoxRows);
  }
  maxX = std::max(maxX, Floor64(pen));  // a text of spaces is as wide as its advances
  if (maxX - minX == 0) return mask;    // nothing to render: an empty mask of the line's height

  mask.Width = maxX - minX;
  mask.Height = maxY - minY;
  mask.Coverage.assign(std::size_t(mask.Width) * mask.Height, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const AtlasGlyph& glyph = font->Glyphs[static_cast<unsigned char>(text[i])];
    const int x0 = Floor64(pens[i]) + glyph.Left - minX;
    const int y0 = font->Ascent - glyph.Top - minY;
    for (int row = std::max(0, -y0); row < glyph.Rows && y0 + row < mask.Height; ++row) {
      const std::uint8_t* src = &font->Coverage[glyph.Offset + std::size_t(row) * glyph.Width];
      std::uint8_t* dst = &mask.Coverage[std::size_t(y0 + row) * mask.Width];
      for (int col = std::max(0, -x0); col < glyph.Width && x0 + col < mask.Width; ++col) dst[x0 + col] |= src[col];
    }
  }
  return mask;
}
