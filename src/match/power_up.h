#pragma once
// The one power-up on the floor: its kind and place, as plain data, and what
// it gives the player who takes it.
#include <cstdint>

#include "platform/rect.h"

class TRandom;

enum TPowerUpKind : std::int32_t { pkThick = 0, pkNoPaint = 1, pkSpray = 2, pkSpeed = 3 };

// The sizes the match reads from the pictures: the brush, and each kind's icon.
struct TSpriteSizes {
  std::int32_t BrushWidth = 28;
  std::int32_t BrushHeight = 43;
  std::int32_t IconWidth[4] = {26, 28, 40, 43};
  std::int32_t IconHeight[4] = {37, 37, 22, 43};
  bool operator==(const TSpriteSizes&) const = default;
};

struct TPowerUp {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TPowerUpKind Kind = pkThick;
  std::int32_t X = 0;
  std::int32_t Y = 0;

  TRect GetBounds() const { return {X, Y, X + Width, Y + Height}; }
  bool operator==(const TPowerUp&) const = default;
};

// A new power-up: draws kind, then X, then Y from the match's generator and
// clamps the icon inside the 640x400 floor. In a one-player match a
// pkNoPaint is drawn again: there is nobody else to stop.
TPowerUp NewPowerUp(TRandom& random, std::int32_t playerCount, const TSpriteSizes& sizes);
