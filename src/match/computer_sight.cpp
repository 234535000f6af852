#include "match/computer_sight.h"


std::array<std::int32_t, 5> LatticeCensus(const SharedSurface& canvas, int step) {
  std::array<std::int32_t, 5> counts{};
  for (int y = step / 2; y < 400; y += step)
    for (int x = step / 2; x < 640; x += step) {
      const int owner = PaintOwner(canvas, x, y);
      if (owner >= 0) ++counts[std::size_t(owner)];
    }
  return counts;
}
