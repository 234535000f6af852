#pragma once
// The frame brought to any size the "sharp bilinear" way: as if enlarged by
// a whole factor with square pixels (Prescale), then brought to the final
// size with a bilinear filter. Every pixel shown is its frame pixel's colour,
// except along the pixels' edges, where at most two neighbours blend: edges
// stay crisp, and no row or column is thicker than another by a whole pixel.
//
// The two steps are folded into one: each output column takes one or two
// frame columns with a fixed weight, and each output row one or two frame
// rows, so that only the output that changed frame pixels reach is redrawn.
#include <cstdint>
#include <vector>

#include "platform/rect.h"
#include "platform/row_span.h"
#include "platform/surface.h"

class SharpScaler {
 public:
  // Frames of frameWidth x frameHeight shown at width x height. With
  // swapRedBlue the output has red and blue swapped ($00RRGGBB), the layout
  // most windows keep.
  void Configure(int frameWidth, int frameHeight, int width, int height, bool swapRedBlue);
  int Width() const { return int(Columns_.size()); }
  int Height() const { return int(Rows_.size()); }

  // The output pixels that the frame's rows and columns in `changed` reach,
  // clipped to the output; empty (Left == Right) when none.
  TRect Reached(const RowSpan& changed) const;

  // Writes the output pixels of `area` into `pixels`, which holds the
  // output's row 0, column 0, rows `pitch` bytes apart.
  void Write(const Surface& frame, const TRect& area, void* pixels, int pitch);

 private:
  // One output column or row: frame column (or row) A, blended with B by
  // Weight / 256 where Weight > 0.
  struct Tap {
    int A = 0, B = 0;
    std::uint32_t Weight = 0;
  };
  // The taps of one axis, and for each frame pixel the output range
  // [First, End) that reads it.
  struct Reach {
    int First = 0, End = 0;
  };
  static void Build(int frame, int shown, std::vector<Tap>& taps, std::vector<Reach>& reach);
  // The output columns [left, right) of frame row y, into Line.
  void ScaleRow(const Surface& frame, int y, int left, int right, std::uint32_t* out) const;

  std::vector<Tap> Columns_, Rows_;
  std::vector<Reach> ColumnReach_, RowReach_;
  bool Swap_ = false;
  // Two frame rows scaled across, kept while an area is written: most
  // output rows read the same frame rows as the one before.
  std::vector<std::uint32_t> Lines_[2];
  int LineRow_[2] = {-1, -1};
};
