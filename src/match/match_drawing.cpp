#include "match/match_drawing.h"

#include <cstdio>

#include "assets/catalogue_index.h"
#include "base/tick.h"
#include "match/trigonometry.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"

void DrawSprite(const TSpriteView& sprite, int index, const TMatchArt& art, ComposedFrame& frame) {
  const int sx = RoundHalfEven(sprite.X);
  const int sy = RoundHalfEven(sprite.Y);

  art.Images.Draw(frame, sx, sy, imgBrush);

  // The direction dot circles 30 pixels ahead; one rounding of the whole sum.
  const int dotX = RoundHalfEven(sprite.X + 12 + 30 * Cosine(sprite.Angle));
  const int dotY = RoundHalfEven(sprite.Y + 36 + 30 * Sine(sprite.Angle));
  art.Images.Draw(frame, dotX, dotY, imgDot1 - 1 + index);

  if (sprite.ShowStars) art.Stars.Draw(frame, sx, sy, sprite.StarFrame);
  if (sprite.ShowDisabled) art.Images.Draw(frame, sx, sy, imgDisabled);
}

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

void DrawStatusTexts(const TMatch& match, TextCanvas& canvas, const std::string& recordLine) {
  canvas.Acquire();
  canvas.BrushClear = true;
  canvas.FontName = "Coolsville";
  canvas.FontColor = clBlack;
  canvas.FontSize = 12;

  // The labels end at x 100 in whatever face stands in for Coolsville.
  canvas.TextOut(100 - canvas.TextWidth("Time:"), 420, "Time:");
  canvas.TextOut(100 - canvas.TextWidth("PowerUp:"), 440, "PowerUp:");

  const TStatusClocks clocks = StatusClocks(match.View.Frame, match.MatchSeconds, match.PowerUpSeconds);
  canvas.TextOut(104, 420, clocks.Match);
  canvas.TextOut(104, 440, clocks.PowerUp);

  if (match.PlayerCount == 1) {
    canvas.TextOut(150, 420, "Current High Score:");
    canvas.TextOut(150, 440, recordLine);
  } else {
    canvas.TextOut(150, 420, "Smudgeclash");
    canvas.TextOut(150, 440, "Multiplayer (" + std::to_string(match.PlayerCount) + " Players)");
  }
  canvas.Release();
}

}  // namespace

TStatusClocks StatusClocks(int frame, int matchSeconds, int powerUpSeconds) {
  const int t = frame / TicksPerSecond;
  const int u = t % powerUpSeconds;
  // Both stay positive: the match ends before either reaches 0:00.
  return {FormatClock(matchSeconds - t), FormatClock(powerUpSeconds - u)};
}

void DrawMatch(const TMatch& match, const TMatchArt& art, TDXDraw& display, const std::string& recordLine) {
  ComposedFrame& frame = display.FrameSurface;
  const TMatchView& view = match.View;
  for (int i = 0; i < match.PlayerCount; ++i) DrawSprite(view.Sprites[std::size_t(i)], i + 1, art, frame);
  if (view.PowerUp) art.Images.Draw(frame, view.PowerUp->X, view.PowerUp->Y, imgThick + int(view.PowerUp->Kind));

  art.Images.Draw(frame, 0, 400, imgBG2);
  // Funny mode: the face flashes on the even ticks of the 31st second.
  const int f = view.Frame;
  if (match.FunnyMode && f >= 900 && f <= 929 && f % 2 == 0) art.Images.Draw(frame, 0, 0, imgBG3);

  DrawStatusTexts(match, display.Canvas(), recordLine);
}
