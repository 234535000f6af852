#pragma once
// A decoded device-independent bitmap: its pixels as colour values, plus what
// the file said about itself (bit depth and, for 8-bit pictures, the colour
// table), which the colour-table builder reads.
#include <array>
#include <vector>

#include "platform/color.h"

struct Picture {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;                  // 4, 8 or 24
  std::array<TColor, 256> ColorTable{};  // the palette when BitCount <= 8
  std::vector<TColor> Pixels;        // Width * Height, top row first

  TColor At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
};
