#pragma once
// A brush's course as a computer player foresees it: the game's own moves,
// turns and clamps, with the heading kept as a vector turned by a fixed
// rotation, so that looking ahead costs no trigonometry a tick. It drifts
// from the game's course by far less than a pixel in the few seconds a
// computer looks ahead.
#include "match/player.h"

struct TCourse {
  // The rotation of one tick's turn, 0.03 pi: its cosine and sine.
  static constexpr double kTurnCos = 0x1.fdba4c3e3935cp-1;
  static constexpr double kTurnSin = 0x1.8177b7ffc17efp-4;

  double X = 0;  // the sprite's top-left, as TPlayer's
  double Y = 0;
  double Cos = 1;  // the heading
  double Sin = 0;
  double Step = 4;  // pixels a tick when moving
  double MaxX = 617;
  double MaxY = 357;

  static TCourse Of(const TPlayer& player);

  // One tick: the move (when `forward`), then the turn (-1 left, 0 none,
  // +1 right), then the clamp, as TPlayer::Update.
  void Tick(bool forward, int turn) {
    if (forward) {
      X += Cos * Step;
      Y += Sin * Step;
    }
    if (turn != 0) {
      const double s = turn > 0 ? kTurnSin : -kTurnSin;
      const double c = Cos * kTurnCos - Sin * s;
      Sin = Sin * kTurnCos + Cos * s;
      Cos = c;
    }
    X = X < -5 ? -5 : X > MaxX ? MaxX : X;
    Y = Y < -33 ? -33 : Y > MaxY ? MaxY : Y;
  }

  // The paint disc's centre.
  double DiscX() const { return X + 14; }
  double DiscY() const { return Y + 38; }
  // Whether the contact boxes of two brushes at these places would overlap,
  // each grown by `margin` pixels.
  bool Meets(double otherX, double otherY, double margin) const {
    const double dx = X - otherX, dy = Y - otherY;
    return dx < 28 + margin && dx > -28 - margin && dy < 16 + margin && dy > -16 - margin;
  }
  // Whether the contact box touches the rectangle.
  bool Touches(const TRect& box) const {
    return X < box.Right && X + 28 > box.Left && Y + 27 < box.Bottom && Y + 43 > box.Top;
  }
};

// The radius of the circle the brush runs on while it turns.
double TurnRadius(const TCourse& course);

// The way to turn now to head for (x, y) (a disc centre): -1 left, +1
// right, 0 straight on when it lies ahead, or inside the circle a turn
// would run, which only going on first makes reachable.
int TurnTowards(const TCourse& course, double x, double y);
