#pragma once
// What the screens outside a match share: their lettering, the cursor mark
// and the debounce test for their actions.
#include <cstdint>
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
