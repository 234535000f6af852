#pragma once
// How a rendered text is laid onto a surface.
#include "platform/color.h"
#include "platform/row_span.h"
#include "platform/text_rasterizer.h"

class Surface;

struct TextStyle {
  bool BrushClear = false;  // false: the text's box is filled with BrushColor first
  TColor BrushColor = clWhite;
  TColor FontColor = clBlack;
  bool operator==(const TextStyle&) const = default;
};

// Lays the mask with its top-left corner at (x, y), clipped at every edge and
// to `rows` and `columns`: the box filled unless the brush is clear, then the font colour
// blended over by coverage.
void DrawTextMask(Surface& target, const TextMask& mask, int x, int y, const TextStyle& style, RowSpan rows = AllRows,
                  ColumnSpan columns = AllColumns);
