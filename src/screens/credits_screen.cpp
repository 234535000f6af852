// The credits: who made the game, and one item back to the menu.
#include "assets/catalogue.h"
#include "screens/screen_style.h"
#include "screens/screens.h"
#include "shell/input_bindings.h"
#include "shell/main_form.h"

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
    {"Return to menu", 330, 320},
};

}  // namespace

void CreditsBranch(TMainForm& form) {
  form.ImageList.Draw(form.DXDraw.FrameSurface, 0, 0, imgBG4);

  TextCanvas& canvas = form.DXDraw.Canvas();
  canvas.Acquire();
  SetScreenFont(canvas);
  for (const PlacedText& t : kCredits) canvas.TextOut(t.X, t.Y, t.Text);
  DrawCursorMark(canvas, 330, 320);
  canvas.Release();

  TGameState& game = form.Game;
  if (form.DXInput.States(isSelect) && DebounceHolds(game)) {
    game.CurrentScreen = ssMenu;
    game.LastInputFrame = game.FrameCount;
    form.DXWaveList.Play(sndClick);
  }
}
