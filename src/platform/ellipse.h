#pragma once
// The pixels of a filled ellipse, row by row, in exact integer arithmetic:
// what every canvas that paints discs shares.
#include <cstdint>

#include "platform/color.h"

// The ellipse inscribed in the box (x1, y1)-(x2, y2), right and bottom
// exclusive; a pixel is inside when its centre is. The box must be ordered
// (x1 < x2, y1 < y2) and at most 16384 on a side, which keeps the test
// inside 64 bits.
class EllipseSpans {
 public:
  EllipseSpans(int x1, int y1, int x2, int y2) : X1_(x1), Y1_(y1), X2_(x2), Y2_(y2), W_(x2 - x1), H_(y2 - y1) {}

  // The pixels [lo, hi] of row py inside the ellipse; lo > hi when none is.
  void Row(int py, int& lo, int& hi) const;

 private:
  bool Inside(std::int64_t px, std::int64_t v) const;
  int X1_, Y1_, X2_, Y2_;
  std::int64_t W_, H_;
};

// Whether any pixel of [from, to) differs from `colour`. A brush paints its
// disc mostly over the one it painted a tick before, so most spans are read
// to the end: they are compared in blocks of eight, which the compiler turns
// into vector instructions, stopping after the block where one differs.
inline bool AnyOtherThan(const TColor* from, const TColor* to, TColor colour) {
  TColor differs = 0;
  for (; to - from >= 8 && differs == 0; from += 8)
    for (int k = 0; k < 8; ++k) differs |= from[k] ^ colour;
  for (; from < to && differs == 0; ++from) differs = *from ^ colour;
  return differs != 0;
}
