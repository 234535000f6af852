// The results: each player's share of the floor in a darker shade of its
// colour, the winner, and the name of a new high-score holder.
#include <cmath>

#include "assets/catalogue_index.h"
#include "match/player.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"
#include "platform/dx_input.h"
#include "screens/screen_style.h"
#include "screens/screens.h"
#include "shell/input_bindings.h"

TColor ScaleColor(TColor colour, double factor) {
  const auto scale = [&](int byte) { return std::int32_t(std::nearbyint(byte * factor)); };
  return TColor(scale(ColorR(colour)) + scale(ColorG(colour)) * 256 + scale(ColorB(colour)) * 65536);
}

std::string ResultsLine(const TGameState& game, int player) {
  const bool winner = player == game.WinnerIndex && game.PlayerCount > 1;
  return "Player " + std::to_string(player) + ": " +
         FormatPercent1(game.Results[std::size_t(player - 1)].Percent) + "%" +
         (winner ? " (Winner)" : "");
}

namespace {

// The one item, back to the menu.
constexpr int kReturnX = 330, kReturnY = 320;
constexpr const char* kReturnText = "Return to menu";

void DrawCentred(TextCanvas& canvas, int y, const std::string& text) {
  canvas.TextOut((640 - canvas.TextWidth(text)) / 2, y, text);
}

void DrawResults(const TScreenContext& screen) {
  const TGameState& game = screen.Game;
  screen.Images.Draw(screen.Display.FrameSurface, 0, 0, imgBG5);

  TextCanvas& canvas = screen.Display.Canvas();
  canvas.Acquire();
  SetScreenFont(canvas);
  for (int i = 1; i <= game.PlayerCount && i <= 4; ++i) {
    canvas.FontColor = ScaleColor(PlayerColors[std::size_t(i)], 0.85);
    canvas.TextOut(50, 140 + 30 * i, ResultsLine(game, i));
  }
  canvas.FontColor = clBlack;
  if (game.EnteringName) {
    DrawCentred(canvas, 200, "You broke the high score!");
    DrawCentred(canvas, 230, "Please enter your name:");
    DrawCentred(canvas, 260, game.EnteredName);
  }
  canvas.TextOut(kReturnX, kReturnY, kReturnText);
  DrawCursorMark(canvas, kReturnX, kReturnY);
  canvas.Release();
}

}  // namespace

TScreenRequests ResultsStep(const TScreenContext& screen) {
  DrawResults(screen);

  TGameState& game = screen.Game;
  TScreenRequests asks;
  const bool select = screen.Input.States(isSelect);
  // A select still held from the match (Enter also turns player 1 left, a
  // pad's A button is select too) must not confirm a name nobody typed: in
  // name entry, select counts only once it has been seen released.
  if (game.EnteringName && !game.NameSelectReleased) {
    game.NameSelectReleased = !select;
    return asks;
  }
  if (!select || !DebounceHolds(game)) return asks;
  if (game.EnteringName) {
    game.HighScoreText = FormatPercent1(game.Results[0].Percent) + "% (" + game.EnteredName + ")";
    asks.SaveRecord = true;
  }
  // Name entry took Space off select; every select puts it back.
  asks.SpaceSelectsAgain = true;
  game.EnteringName = false;
  game.NameSelectReleased = false;
  game.CurrentScreen = ssMenu;
  game.LastInputFrame = game.FrameCount;
  asks.Click = true;
  return asks;
}

bool ResultsTap(const TScreenContext& screen, int x, int y) {
  return OnlyItemTapped(screen.Display.Canvas(), kReturnX, kReturnY, kReturnText, x, y);
}
