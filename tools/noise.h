#pragma once
// Deterministic randomness for the generator: a small fixed PRNG and hashed
// value noise, so every build draws the same bytes.
#include <cmath>
#include <cstdint>

class Prng {
 public:
  explicit Prng(std::uint64_t seed) : State_(seed) {}
  std::uint32_t Next() {  // splitmix64, upper half
    std::uint64_t z = (State_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t((z ^ (z >> 31)) >> 32);
  }
  double Unit() { return Next() / 4294967296.0; }                 // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  double Signed() { return Unit() * 2 - 1; }                       // [-1, 1)

 private:
  std::uint64_t State_;
};

inline std::uint32_t Hash3(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x27D4EB2Du ^ std::uint32_t(x) * 0x85EBCA6Bu ^ std::uint32_t(y) * 0xC2B2AE35u;
  h ^= h >> 15; h *= 0x2C1B3C6Du; h ^= h >> 12; h *= 0x297A2D39u; h ^= h >> 15;
  return h;
}
inline double HashUnit(int x, int y, std::uint32_t seed) { return Hash3(x, y, seed) / 4294967296.0; }

// Smooth value noise in [0, 1) at lattice spacing `cell` pixels.
inline double ValueNoise(double x, double y, double cell, std::uint32_t seed) {
  const double fx = x / cell, fy = y / cell;
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = HashUnit(ix, iy, seed), b = HashUnit(ix + 1, iy, seed);
  const double c = HashUnit(ix, iy + 1, seed), d = HashUnit(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Several octaves of value noise, in [0, 1).
inline double Fractal(double x, double y, double cell, int octaves, std::uint32_t seed) {
  double sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, cell, seed + o * 101u) * weight;
    total += weight;
    weight *= 0.5;
    cell *= 0.5;
  }
  return sum / total;
}
