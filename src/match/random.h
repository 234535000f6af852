#pragma once
// The game's one pseudo-random generator (PCG32). Start-up seeds it from the
// clock; each match carries it and hands it back when it ends, so a match
// is replayed exactly from the generator's state at its start.
#include <cstdint>

class TRandom {
 public:
  void Seed(std::uint64_t seed) {
    State_ = 0;
    Next();
    State_ += seed;
    Next();
  }

  // The whole state: 64 bits, the increment being fixed.
  std::uint64_t State() const { return State_; }
  static TRandom FromState(std::uint64_t state) {
    TRandom r;
    r.State_ = state;
    return r;
  }
  bool operator==(const TRandom&) const = default;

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
