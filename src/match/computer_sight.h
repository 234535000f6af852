#pragma once
// What a computer player reads of the floor: whose paint lies where on the
// playfield (rows 0..399, what a player sees), and what painting over it is
// worth to that computer.
#include <array>
#include <cstdint>

#include "match/player.h"
#include "platform/shared_surface.h"

// Whose paint is at (x, y): player 1..4, 0 for the bare floor, -1 off the
// playfield.
inline int PaintOwner(const SharedSurface& canvas, int x, int y) {
  if (x < 0 || y < 0 || x >= 640 || y >= 400 || x >= canvas.Width() || y >= canvas.Height()) return -1;
  const TColor c = ColorBits(canvas.Row(y)[x]);
  for (int n = 1; n <= 4; ++n)
    if (c == PlayerColors[std::size_t(n)]) return n;
  return 0;
}

// What painting one pixel is worth to a player, by whose paint it shows.
struct TPaintWorth {
  std::array<double, 5> Of{};  // [0]: the bare floor; [n]: player n's paint

  double At(const SharedSurface& canvas, int x, int y) const {
    const int owner = PaintOwner(canvas, x, y);
    return owner < 0 ? 0.0 : Of[std::size_t(owner)];
  }
};

// A census of the lattice of every `step`-th pixel of the playfield, from
// step / 2 on: how many of its points each owner holds ([0]: bare floor).
std::array<std::int32_t, 5> LatticeCensus(const SharedSurface& canvas, int step);
