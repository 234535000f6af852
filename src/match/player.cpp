#include "match/player.h"

#include <cmath>
#include <numbers>

#include "match/trigonometry.h"
#include "platform/shared_surface.h"

const std::array<TColor, 5> PlayerColors = {0, 0x80FF80, 0xFF80FF, 0xFFC080, 0x80FFFF};
const std::array<TStartPoint, 5> StartPoints = {
    TStartPoint{0, 0}, {160, 100}, {480, 300}, {160, 300}, {480, 100}};
const std::array<double, 5> StartAngles = {
    0.0, std::numbers::pi * 0.25, std::numbers::pi * 1.25, std::numbers::pi * 1.75,
    std::numbers::pi * 0.75};

int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

namespace {

constexpr double kStep = 4.0;                          // pixels per tick at Speed 1
constexpr double kTurn = 0.03 * std::numbers::pi;      // radians per tick

}  // namespace

TPlayer::TPlayer(std::int32_t index, std::int32_t width, std::int32_t height) {
  Index = index;
  Width = width;
  Height = height;
  // The start point is the sprite's bottom-right corner.
  X = StartPoints[std::size_t(index)].x - Width;
  Y = StartPoints[std::size_t(index)].y - Height;
  Angle = StartAngles[std::size_t(index)];
}

void TPlayer::Update(TPlayerInput input, std::int32_t frame, SharedSurface& canvas) {
  // Move along the heading from before this tick's turn.
  if (input.Forward) {
    Y = Y + Sine(Angle) * kStep * Speed;
    X = X + Cosine(Angle) * kStep * Speed;
  }

  // Turn; both held cancel out.
  if (input.Left) Angle = Angle - kTurn;
  if (input.Right) Angle = Angle + kTurn;

  // Clamp: the sprite may hang over the side and top edges, never below row 400.
  if (X < -5) X = -5;
  if (X > 645 - Width) X = 645 - Width;
  if (Y < -33) Y = -33;
  if (Y > 400 - Height) Y = 400 - Height;

  // Paint a disc under the bristles, every tick, moving or not.
  if (!NoPaint) {
    const int rx = RoundHalfEven(X);
    const int ry = RoundHalfEven(Y);
    if (Thick)
      canvas.FillEllipse(rx - 14, ry + 10, rx + 42, ry + 66, PlayerColors[std::size_t(Index)]);
    else
      canvas.FillEllipse(rx, ry + 24, rx + 28, ry + 52, PlayerColors[std::size_t(Index)]);
  }

  // Timed effects end together, on exactly their end frame.
  if (frame == EffectEndFrame) {
    EffectEndFrame = -1;
    NoPaint = false;
    Thick = false;
    Speed = 1.0;
    ShowStars = false;
    ShowDisabled = false;
  }
}

void TPlayer::StepStars() {
  if (!ShowStars) return;
  if (StarsReverse) {
    --StarFrame;
    if (StarFrame == 0) StarsReverse = false;
  } else {
    ++StarFrame;
    if (StarFrame == 18) StarsReverse = true;
  }
}

void TPlayer::StartStars() {
  StarFrame = 0;
  StarsReverse = false;
  ShowStars = true;
}

TRect TPlayer::ContactBox() const {
  const int rx = RoundHalfEven(X);
  const int ry = RoundHalfEven(Y);
  return {rx, ry + 27, rx + Width, ry + Height};
}

int TPlayer::DiscCentreX() const { return RoundHalfEven(X) + 14; }
int TPlayer::DiscCentreY() const { return RoundHalfEven(Y) + 38; }
