#include <cmath>

#include "assets/catalogue.h"
#include "match/player.h"
#include "match/trigonometry.h"
#include "shell/main_form.h"

void TPlayer::Draw() {
  ComposedFrame& frame = Form_.DXDraw.FrameSurface;
  const int sx = RoundHalfEven(X);
  const int sy = RoundHalfEven(Y);

  Form_.ImageList.Draw(frame, sx, sy, imgBrush);

  // The direction dot circles 30 pixels ahead; one rounding of the whole sum.
  const int dotX = RoundHalfEven(X + 12 + 30 * Cosine(Angle));
  const int dotY = RoundHalfEven(Y + 36 + 30 * Sine(Angle));
  Form_.ImageList.Draw(frame, dotX, dotY, imgDot1 - 1 + Index);

  if (ShowStars) {
    Form_.DXStars.Draw(frame, sx, sy, StarFrame);
    // Ping-pong between frames 0 and 18.
    if (StarsReverse) {
      --StarFrame;
      if (StarFrame == 0) StarsReverse = false;
    } else {
      ++StarFrame;
      if (StarFrame == 18) StarsReverse = true;
    }
  }

  if (ShowDisabled) Form_.ImageList.Draw(frame, sx, sy, imgDisabled);
}
