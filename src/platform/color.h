#pragma once
// Colour values as the canvases take and return them: $00BBGGRR, red in the
// low byte. Surfaces store pixels in exactly this form, so reading a pixel is
// reading a colour value.
#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b) {
  return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int ColorR(TColor c) { return int(c & 0xFF); }
constexpr int ColorG(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int ColorB(TColor c) { return int((c >> 16) & 0xFF); }
// Only the 24 colour bits take part in comparisons.
constexpr TColor ColorBits(TColor c) { return c & 0x00FFFFFF; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clFuchsia = 0xFF00FF;
