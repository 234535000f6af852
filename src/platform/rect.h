#pragma once
// Rectangles as (left, top, right, bottom) with right and bottom exclusive.

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool operator==(const TRect&) const = default;
};

// Two rectangles overlap only when they share an area; touching edges or
// corners do not count.
inline bool Overlap(const TRect& a, const TRect& b) {
  const int left = a.Left > b.Left ? a.Left : b.Left;
  const int right = a.Right < b.Right ? a.Right : b.Right;
  const int top = a.Top > b.Top ? a.Top : b.Top;
  const int bottom = a.Bottom < b.Bottom ? a.Bottom : b.Bottom;
  return left < right && top < bottom;
}
