#pragma once
// A band of rows [Top, Bottom) of a 640x480 frame: what the frame path
// records as changed and what a display sends.
#include <algorithm>
#include <climits>
#include <span>

struct RowSpan {
  int Top = 0;
  int Bottom = INT_MAX;  // exclusive
  // Where the frame path reports a change: the columns [Left, Right) of
  // these rows that may have changed; the rest of them did not. A display
  // may send more (a whole row is never wrong).
  int Left = 0;
  int Right = INT_MAX;  // exclusive

  bool Touches(int y) const { return y >= Top && y < Bottom; }
  bool operator==(const RowSpan&) const = default;
};

inline constexpr RowSpan AllRows{};

// How many rows of [0, height) the spans reach, each row counted once
// however many spans share it. The spans are in order of their tops.
inline int RowsReached(std::span<const RowSpan> spans, int height) {
  int rows = 0, reached = 0;  // rows above `reached` are counted
  for (const RowSpan& s : spans) {
    const int top = std::max({s.Top, reached, 0}), bottom = std::min(s.Bottom, height);
    if (top < bottom) rows += bottom - top;
    reached = std::max(reached, bottom);
  }
  return rows;
}

// Columns [Left, Right) that a drawing call is clipped to.
struct ColumnSpan {
  int Left = 0;
  int Right = INT_MAX;  // exclusive
};

inline constexpr ColumnSpan AllColumns{};
