#pragma once
// A band of rows [Top, Bottom) of a 640x480 frame: what the frame path
// records as changed and what a display sends.
#include <climits>
#include <vector>

struct RowSpan {
  int Top = 0;
  int Bottom = INT_MAX;  // exclusive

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

// Maximal runs of set flags, in order: {1,1,0,1} gives [0,2) and [3,4).
inline std::vector<RowSpan> RunsOf(const std::vector<bool>& rows) {
  std::vector<RowSpan> runs;
  const int n = int(rows.size());
  for (int y = 0; y < n; ++y) {
    if (!rows[std::size_t(y)]) continue;
    int end = y + 1;
    while (end < n && rows[std::size_t(end)]) ++end;
    runs.push_back({y, end});
    y = end;
  }
  return runs;
}
