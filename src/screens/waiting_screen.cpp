// The waiting screen of a machine that joined an online game: where the
// game is, who sits in each seat in their colour, which seat is this
// machine's, and one item to leave.
#include "assets/catalogue_index.h"
#include "match/player.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"
#include "platform/dx_input.h"
#include "screens/screen_style.h"
#include "screens/screens.h"
#include "shell/input_bindings.h"

namespace {

// The one item, out of the game.
constexpr int kLeaveX = 330, kLeaveY = 360;
constexpr const char* kLeaveText = "Leave the game";

std::string SeatText(const TWaitingSeat& seat) {
  switch (seat.Who) {
    case TWaitingSeat::Open: return "free";
    case TWaitingSeat::You: return "you";
    case TWaitingSeat::Person: return seat.Away ? "away (a computer plays)" : "a player";
    case TWaitingSeat::Computer: return "computer";
  }
  return "";
}

}  // namespace

TScreenRequests WaitingBranch(const TScreenContext& screen, const TWaitingInfo& info) {
  screen.Images.Draw(screen.Display.FrameSurface, 0, 0, imgBG4);
  TextCanvas& canvas = screen.Display.Canvas();
  canvas.Acquire();
  SetScreenFont(canvas);
  canvas.TextOut(50, 140, info.Title);
  for (int i = 0; i < 4; ++i) {
    canvas.FontColor = ScaleColor(PlayerColors[std::size_t(i + 1)], 0.85);
    canvas.TextOut(50, 180 + 30 * i, "Player " + std::to_string(i + 1) + ": " + SeatText(info.Seats[std::size_t(i)]));
  }
  canvas.FontColor = clBlack;
  canvas.TextOut(50, 320, info.Status);
  canvas.TextOut(kLeaveX, kLeaveY, kLeaveText);
  DrawCursorMark(canvas, kLeaveX, kLeaveY);
  canvas.Release();

  TGameState& game = screen.Game;
  TScreenRequests asks;
  if (screen.Input.States(isSelect) && DebounceHolds(game)) {
    game.LastInputFrame = game.FrameCount;
    asks.LeaveOnline = true;
    asks.Click = true;
  }
  return asks;
}

bool WaitingTap(const TScreenContext& screen, int x, int y) {
  return OnlyItemTapped(screen.Display.Canvas(), kLeaveX, kLeaveY, kLeaveText, x, y);
}
