#pragma once
// One paint brush on the floor: position, heading, speed and timed effects,
// as plain data. Update steers, moves, clamps and paints it once a match
// tick, from that tick's input; drawing reads what the tick showed of it.
#include <array>
#include <cstdint>

#include "match/match_input.h"
#include "platform/color.h"
#include "platform/rect.h"

class SharedSurface;

// Indexed by player number 1..4 (entry 0 unused).
extern const std::array<TColor, 5> PlayerColors;
struct TStartPoint {
  int x;
  int y;
};
extern const std::array<TStartPoint, 5> StartPoints;
extern const std::array<double, 5> StartAngles;

// Round as the game means it: to the nearest integer, halves to even.
int RoundHalfEven(double value);

// What a tick shows of a brush: where it stood and how it looked when it
// was drawn, after its own move and before the collisions of the tick.
struct TSpriteView {
  double X = 0;
  double Y = 0;
  double Angle = 0;
  std::int32_t StarFrame = 0;
  bool ShowStars = false;
  bool ShowDisabled = false;
  bool operator==(const TSpriteView&) const = default;
};

struct TPlayer {
  // A new player `index` (1..4) at its start point; the brush picture is
  // width x height.
  TPlayer() = default;
  TPlayer(std::int32_t index, std::int32_t width, std::int32_t height);

  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Index = 0;
  std::int32_t EffectEndFrame = -1;
  std::int32_t StarFrame = 0;
  double X = 0;
  double Y = 0;
  double Angle = 0;
  double Speed = 1.0;
  bool Thick = false;
  bool NoPaint = false;
  bool ShowStars = false;
  bool ShowDisabled = false;
  bool StarsReverse = false;

  // Move, turn, clamp, paint onto `canvas`, expiry, in that order.
  void Update(TPlayerInput input, std::int32_t frame, SharedSurface& canvas);
  // How the brush is drawn now.
  TSpriteView Sprite() const { return {X, Y, Angle, StarFrame, ShowStars, ShowDisabled}; }
  // The star animation's step after each drawing: ping-pong between 0 and 18.
  void StepStars();
  void StartStars();

  // The rectangle collisions and pickups test: the bottom 16 rows of the sprite.
  TRect ContactBox() const;
  // Centre of the paint disc and of the spray blot.
  int DiscCentreX() const;
  int DiscCentreY() const;

  bool operator==(const TPlayer&) const = default;
};
