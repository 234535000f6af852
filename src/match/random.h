#pragma once
// The game's one pseudo-random generator (PCG32). Start-up seeds it from the
// clock; tests seed it to replay a match exactly.
#include <cstdint>

class TRandom {
 public:
  void Seed(std::uint64_t seed) {
    State_ = 0;
    Next();
    State_ += seed;
    Next();
  }

  // A uniformly distributed integer in 0..n-1; 0 when n <= 0.
  std::int32_t Random(std::int32_t n) {
    if (n <= 0) return 0;
    const std::uint32_t bound = std::uint32_t(n);
    const std::uint32_t threshold = (0u - bound) % bound;  // rejects the biased tail
    for (;;) {
      const std::uint32_t r = Next();
      if (r >= threshold) return std::int32_t(r % bound);
    }
  }

 private:
  std::uint32_t Next() {
    const std::uint64_t old = State_;
    State_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint32_t xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const std::uint32_t rot = std::uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  std::uint64_t State_ = 0x853c49e6748fea9bULL;
};
