#pragma once
// The one power-up on the floor: its kind and place, its icon, and what it
// gives the player who takes it.
#include <cstdint>

#include "platform/rect.h"

class TMainForm;
class TPlayer;

enum TPowerUpKind : std::int32_t { pkThick = 0, pkNoPaint = 1, pkSpray = 2, pkSpeed = 3 };

class TPowerUp {
 public:
  // Draws kind, then X, then Y from the game's generator and clamps the icon
  // inside the 640x400 floor.
  explicit TPowerUp(TMainForm& form);

  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TPowerUpKind Kind = pkThick;
  std::int32_t X = 0;
  std::int32_t Y = 0;

  void Draw();
  TRect GetBounds() const;
  void ApplyTo(TPlayer& player);

 private:
  TMainForm& Form_;
};
