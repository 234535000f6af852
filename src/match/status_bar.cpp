#include <cstdio>
#include <string>

#include "assets/catalogue.h"
#include "match/match.h"
#include "shell/main_form.h"

namespace {

// Minutes and seconds as "%d:%.2u": 5:00, 0:07. Put together by hand for
// the clocks that run, since both are formatted every tick.
std::string FormatClock(int seconds) {
  if (seconds < 0) {  // never on screen; kept to the format's letter
    char text[32];
    std::snprintf(text, sizeof text, "%d:%.2u", seconds / 60, unsigned(seconds % 60));
    return text;
  }
  std::string text = std::to_string(seconds / 60);
  text += ':';
  text += char('0' + seconds % 60 / 10);
  text += char('0' + seconds % 10);
  return text;
}

}  // namespace

TStatusClocks StatusClocks(const TGameState& game) {
  const int t = game.FrameCount / 30;
  const int u = t % game.PowerUpSeconds;
  // Both stay positive: the match ends before either reaches 0:00.
  return {FormatClock(game.MatchSeconds - t), FormatClock(game.PowerUpSeconds - u)};
}

void StatusBarStep(TMainForm& form) {
  const TGameState& game = form.Game;
  ComposedFrame& frame = form.DXDraw.FrameSurface;

  form.ImageList.Draw(frame, 0, 400, imgBG2);

  // Funny mode: the face flashes on the even ticks of the 31st second.
  const bool flashTime = game.FrameCount >= 900 && game.FrameCount <= 929 && game.FrameCount % 2 == 0;
  if (game.FunnyMode && flashTime) form.ImageList.Draw(frame, 0, 0, imgBG3);
  if (game.FunnyMode && game.FrameCount == 900) form.DXWaveList.Play(sndScream);
}

void StatusTextStep(TMainForm& form) {
  const TGameState& game = form.Game;
  TextCanvas& canvas = form.DXDraw.Canvas();
  canvas.Acquire();
  canvas.BrushClear = true;
  canvas.FontName = "Coolsville";
  canvas.FontColor = clBlack;
  canvas.FontSize = 12;

  // The labels end at x 100 in whatever face stands in for Coolsville.
  canvas.TextOut(100 - canvas.TextWidth("Time:"), 420, "Time:");
  canvas.TextOut(100 - canvas.TextWidth("PowerUp:"), 440, "PowerUp:");

  const TStatusClocks clocks = StatusClocks(game);
  canvas.TextOut(104, 420, clocks.Match);
  canvas.TextOut(104, 440, clocks.PowerUp);

  if (game.PlayerCount == 1) {
    canvas.TextOut(150, 420, "Current High Score:");
    canvas.TextOut(150, 440, game.HighScoreText);
  } else {
    canvas.TextOut(150, 420, "Smudgeclash");
    canvas.TextOut(150, 440, "Multiplayer (" + std::to_string(game.PlayerCount) + " Players)");
  }

  canvas.Release();
}
