// The main menu: two columns of items under a cursor moved by the direction
// states and chosen with select.
#include <iterator>
#include <string>

#include "assets/catalogue_index.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"
#include "platform/dx_input.h"
#include "screens/screen_style.h"
#include "screens/screens.h"
#include "shell/input_bindings.h"

namespace {

struct MenuItem {
  int Code;  // MenuColumn * 10 + MenuRow
  int X;
  int Y;
  const char* Text;  // none: the funny mode's line, which shows its state
};

constexpr MenuItem kItems[] = {
    {0, 50, 170, "1P Game (Score)"}, {1, 50, 200, "2P Game (War)"}, {2, 50, 230, "3P Game (War)"},
    {3, 50, 260, "4P Game (War)"},   {4, 50, 320, "Exit"},          {10, 330, 170, nullptr},
    {11, 330, 290, "Credits"},
};

std::string ItemText(const MenuItem& item, const TGameState& game) {
  return item.Text ? item.Text : std::string("Funny game mode ") + (game.FunnyMode ? "[Y]" : "[N]");
}

void DrawMenu(const TScreenContext& screen) {
  const TGameState& game = screen.Game;
  screen.Images.Draw(screen.Display.FrameSurface, 0, 0, imgBG4);

  TextCanvas& canvas = screen.Display.Canvas();
  canvas.Acquire();
  SetScreenFont(canvas);
  for (const MenuItem& item : kItems) canvas.TextOut(item.X, item.Y, ItemText(item, game));
  canvas.TextOut(330, 215, "High score:");
  canvas.TextOut(340, 245, game.HighScoreText);
  const int code = game.MenuColumn * 10 + game.MenuRow;
  for (const MenuItem& item : kItems) {
    if (item.Code == code) DrawCursorMark(canvas, item.X, item.Y);
  }
  canvas.Release();
}

}  // namespace

TScreenRequests MenuBranch(const TScreenContext& screen) {
  DrawMenu(screen);

  TGameState& game = screen.Game;
  TScreenRequests asks;
  const auto wanted = [&](int state) { return screen.Input.States(state) && DebounceHolds(game); };
  const auto taken = [&] {
    game.LastInputFrame = game.FrameCount;
    asks.Click = true;
  };

  // At most one action a tick: each taken action fails the debounce for the rest.
  if (wanted(isUp)) {
    game.MenuRow += game.MenuColumn == 1 ? 1 : 4;  // one row up, modulo the column
    taken();
  }
  if (wanted(isDown)) {
    game.MenuRow += 1;
    taken();
  }
  if (wanted(isLeft)) {
    game.MenuColumn = 1 - game.MenuColumn;
    taken();
  }
  if (wanted(isRight)) {
    game.MenuColumn = 1 - game.MenuColumn;
    game.MenuRow *= 4;
    taken();
  }
  game.MenuRow %= game.MenuColumn != 0 ? 2 : 5;

  if (wanted(isSelect)) {
    game.LastInputFrame = game.FrameCount;
    const int code = game.MenuColumn * 10 + game.MenuRow;
    if (code >= 0 && code <= 3) {
      game.PlayerCount = code + 1;
    } else if (code == 4) {
      asks.Quit = true;
    } else if (code == 10) {
      game.FunnyMode = !game.FunnyMode;
    } else if (code == 11) {
      game.CurrentScreen = ssCredits;
    }
    if (game.MenuRow < 4 && game.MenuColumn == 0) asks.StartMatch = true;
    asks.Click = true;
  }
  return asks;
}

bool MenuTap(const TScreenContext& screen, int x, int y) {
  TextCanvas& canvas = screen.Display.Canvas();
  SetScreenFont(canvas);
  TapBox boxes[std::size(kItems)];
  for (std::size_t i = 0; i < std::size(kItems); ++i)
    boxes[i] = ItemTapBox(canvas, kItems[i].X, kItems[i].Y, ItemText(kItems[i], screen.Game));
  const int hit = NearestTapBox(boxes, x, y);
  if (hit < 0) return false;
  screen.Game.MenuColumn = kItems[hit].Code / 10;
  screen.Game.MenuRow = kItems[hit].Code % 10;
  return true;
}
