// The credits: who made the game, and one item back to the menu.
#include "assets/catalogue_index.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"
#include "platform/dx_input.h"
#include "screens/screen_style.h"
#include "screens/screens.h"
#include "shell/input_bindings.h"

namespace {

struct PlacedText {
  const char* Text;
  int X;
  int Y;
};

constexpr PlacedText kCredits[] = {
    {"Code:", 50, 170},          {"Inkmonger", 70, 200},
    {"Graphics:", 50, 230},      {"Inkmonger", 70, 260},
    {"Animation:", 50, 290},     {"Inkmonger", 70, 320},
    {"Sound Effects:", 330, 170}, {"Inkmonger", 350, 200},
    {"Music:", 330, 230},        {"Inkmonger", 350, 260},
};
constexpr PlacedText kReturn = {"Return to menu", 330, 320};

}  // namespace

TScreenRequests CreditsBranch(const TScreenContext& screen) {
  screen.Images.Draw(screen.Display.FrameSurface, 0, 0, imgBG4);

  TextCanvas& canvas = screen.Display.Canvas();
  canvas.Acquire();
  SetScreenFont(canvas);
  for (const PlacedText& t : kCredits) canvas.TextOut(t.X, t.Y, t.Text);
  canvas.TextOut(kReturn.X, kReturn.Y, kReturn.Text);
  DrawCursorMark(canvas, kReturn.X, kReturn.Y);
  canvas.Release();

  TGameState& game = screen.Game;
  TScreenRequests asks;
  if (screen.Input.States(isSelect) && DebounceHolds(game)) {
    game.CurrentScreen = ssMenu;
    game.LastInputFrame = game.FrameCount;
    asks.Click = true;
  }
  return asks;
}

bool CreditsTap(const TScreenContext& screen, int x, int y) {
  return OnlyItemTapped(screen.Display.Canvas(), kReturn.X, kReturn.Y, kReturn.Text, x, y);
}
