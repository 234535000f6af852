#pragma once
// One paint brush on the floor: position, heading, speed and timed effects.
// Update steers, moves, clamps and paints it once a match tick; Draw shows it.
#include <array>
#include <cstdint>

#include "platform/color.h"
#include "platform/rect.h"

class TMainForm;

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

class TPlayer {
 public:
  // A new player `index` (1..4) at its start point, reading the brush size
  // from the form's image list.
  TPlayer(TMainForm& form, std::int32_t index);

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

  // Move, turn, clamp, paint, expiry, in that order.
  void Update(std::int32_t frame);
  // Brush, direction dot, star frame (stepping the animation), disabled overlay.
  void Draw();
  void StartStars();
  // Pushes self and other apart, turns, slows and marks both.
  void Bounce(TPlayer& other);

  // The rectangle collisions and pickups test: the bottom 16 rows of the sprite.
  TRect ContactBox() const;
  // Centre of the paint disc and of the spray blot.
  int DiscCentreX() const;
  int DiscCentreY() const;

 private:
  TMainForm& Form_;
};
