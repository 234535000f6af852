#pragma once
// What the screens outside a match share: their lettering, the cursor mark,
// the debounce test for their actions and the boxes a tap finds items in.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/text_canvas.h"
#include "shell/game_state.h"

// The mark beside the selected item: a middle dot in Windows-1252.
constexpr std::string_view CursorMark = "\xB7";

// Clear background, the game's face at 18 points, black.
inline void SetScreenFont(TextCanvas& canvas) {
  canvas.BrushClear = true;
  canvas.FontName = "Coolsville";
  canvas.FontColor = clBlack;
  canvas.FontSize = 18;
}

// Draws the mark so that it ends 4 pixels before an item text at (x, y).
inline void DrawCursorMark(TextCanvas& canvas, int itemX, int y) {
  canvas.TextOut(itemX - 4 - canvas.TextWidth(CursorMark), y, CursorMark);
}

// A screen takes an action at most every sixth tick.
inline bool DebounceHolds(const TGameState& game) {
  return std::int64_t(game.LastInputFrame) + 5 < game.FrameCount;
}

// Where a tap finds an item: the box of the item's text with its mark, in
// frame pixels. A finger covers many of them on a phone, so a tap takes the
// nearest box within TapReach, and lands on no item farther away.
struct TapBox {
  int Left, Top, Right, Bottom;  // right and bottom exclusive
};
constexpr int TapReach = 24;

inline TapBox ItemTapBox(TextCanvas& canvas, int itemX, int y, std::string_view text) {
  return {itemX - 4 - canvas.TextWidth(CursorMark), y, itemX + canvas.TextWidth(text), y + canvas.TextHeight(text)};
}

// The index of the box nearest to (x, y) within TapReach, or -1.
inline int NearestTapBox(std::span<const TapBox> boxes, int x, int y) {
  int best = -1, bestDistance = TapReach + 1;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TapBox& b = boxes[i];
    const int dx = x < b.Left ? b.Left - x : x >= b.Right ? x - b.Right + 1 : 0;
    const int dy = y < b.Top ? b.Top - y : y >= b.Bottom ? y - b.Bottom + 1 : 0;
    if (std::max(dx, dy) < bestDistance) {
      best = int(i);
      bestDistance = std::max(dx, dy);
    }
  }
  return best;
}

// Whether a tap at (x, y) finds a screen's one item, in the screen font.
inline bool OnlyItemTapped(TextCanvas& canvas, int itemX, int itemY, std::string_view text, int x, int y) {
  SetScreenFont(canvas);
  const TapBox box = ItemTapBox(canvas, itemX, itemY, text);
  return NearestTapBox({&box, 1}, x, y) == 0;
}
