#pragma once
// A band of rows [Top, Bottom) of a 640x480 frame: what the frame path
// records as changed and what a display sends.
#include <climits>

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

// Columns [Left, Right) that a drawing call is clipped to.
struct ColumnSpan {
  int Left = 0;
  int Right = INT_MAX;  // exclusive
};

inline constexpr ColumnSpan AllColumns{};
