// How well the computer players play, and what they cost: whole matches,
// headless and seeded, at full speed (no frames drawn), on the game's own
// floor.
//   solo   - the floor a computer paints alone in a two-minute 1P match, for
//            each level: mean, spread and range over the seeds;
//   war    - 1 against 1, five minutes, seats alternated by seed parity:
//            hard against normal, normal against easy, hard against a
//            baseline that drives straight on and turns right at the walls;
//   four   - 4-player war, two hards against two easies (hards in seats
//            1 and 3 on even seeds, 2 and 4 on odd ones): how often the
//            hards take the first two places;
//   cost   - the time of each ComputerInput call, per level, from 4-player
//            matches of that level (median, 90th and 99th percentiles of
//            the wall time of each call; the mean from the thread's CPU
//            time, which preemption does not inflate), and the allocations
//            made inside those calls.
// Run: build with -DSMUDGECLASH_BENCH=ON (Release for the cost), then
//   ./build/bench/smudgeclash_computer_bench            a quick sanity check
//   ./build/bench/smudgeclash_computer_bench --full     solo 100 seeds, war 200 a pairing, four 100
// Options: --solo N, --war N, --four N, --cost N (matches), --seed S (first seed, 1).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "match/computer_course.h"
#include "match/computer_player.h"
#include "match/match.h"

namespace {

// Allocations counted while a computer chooses.
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};

}  // namespace

void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Who drives a seat in the bench.
enum class Driver { Easy, Normal, Hard, Baseline };

const char* Name(Driver d) {
  switch (d) {
    case Driver::Easy: return "easy";
    case Driver::Normal: return "normal";
    case Driver::Hard: return "hard";
    case Driver::Baseline: return "baseline";
  }
  return "?";
}

// Straight on, turning right while a wall is close ahead.
TPlayerInput BaselineInput(const TMatch& m, int player) {
  const TCourse c = TCourse::Of(m.Players[std::size_t(player - 1)]);
  const double x = c.DiscX() + c.Cos * 30, y = c.DiscY() + c.Sin * 30;
  const bool wall = x < 5 || x > 635 || y < 5 || y > 395;
  return {true, false, wall};
}

struct Timing {
  std::vector<double> Micros;     // each call's wall time
  std::vector<TTickInput> Inputs;  // each tick's input, to play again without the computers
};

// The CPU time this thread has used, in microseconds: what preemption by
// other programs does not inflate.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

TPlayerInput InputOf(Driver d, const TMatch& m, int player, Timing* timing) {
  if (d == Driver::Baseline) return BaselineInput(m, player);
  const TComputerLevel level =
      d == Driver::Easy ? TComputerLevel::Easy : d == Driver::Normal ? TComputerLevel::Normal : TComputerLevel::Hard;
  if (!timing) return ComputerInput(m, player, level);
  gCounting = true;
  const auto start = std::chrono::steady_clock::now();
  const TPlayerInput in = ComputerInput(m, player, level);
  const auto end = std::chrono::steady_clock::now();
  gCounting = false;
  timing->Micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  return in;
}

// Plays a whole match of the drivers (seat n by drivers[n - 1]) from `seed`.
TMatch Play(const SharedSurface& floor, const std::vector<Driver>& drivers, std::uint64_t seed,
            Timing* timing = nullptr) {
  TRandom random;
  random.Seed(seed);
  TMatch m = StartMatch(std::int32_t(drivers.size()), false, random, floor);
  while (m.Ended == TMatchEnd::None) {
    TTickInput in;
    for (int n = 1; n <= m.PlayerCount; ++n) in.Players[std::size_t(n - 1)] = InputOf(drivers[std::size_t(n - 1)], m, n, timing);
    if (timing) timing->Inputs.push_back(in);
    StepMatch(m, in);
  }
  return m;
}

// The same match again from the recorded inputs: the steps alone.
void PlayAgain(const SharedSurface& floor, int players, std::uint64_t seed, const std::vector<TTickInput>& inputs) {
  TRandom random;
  random.Seed(seed);
  TMatch m = StartMatch(players, false, random, floor);
  for (const TTickInput& in : inputs) StepMatch(m, in);
}

double Percent(const TMatch& m, int n) { return m.Results[std::size_t(n - 1)].PixelCount / 2560.0; }

void Solo(const SharedSurface& floor, int seeds, std::uint64_t first) {
  std::printf("Solo: floor painted in a 2-minute 1P match, seeds %llu..%llu\n", (unsigned long long)first,
              (unsigned long long)(first + seeds - 1));
  for (Driver d : {Driver::Easy, Driver::Normal, Driver::Hard, Driver::Baseline}) {
    std::vector<double> p;
    for (int i = 0; i < seeds; ++i) p.push_back(Percent(Play(floor, {d}, first + std::uint64_t(i)), 1));
    std::sort(p.begin(), p.end());
    double sum = 0, sq = 0;
    for (double v : p) sum += v;
    const double mean = sum / double(p.size());
    for (double v : p) sq += (v - mean) * (v - mean);
    std::printf("  %-8s mean %5.1f %%  sd %4.1f  min %5.1f  10th %5.1f  median %5.1f  max %5.1f\n", Name(d), mean,
                std::sqrt(sq / double(p.size())), p.front(), p[p.size() / 10], p[p.size() / 2], p.back());
  }
}

void War(const SharedSurface& floor, Driver a, Driver b, int matches, std::uint64_t first) {
  int wins = 0, ties = 0;
  double margin = 0;
  for (int i = 0; i < matches; ++i) {
    const std::uint64_t seed = first + std::uint64_t(i);
    const bool aFirst = i % 2 == 0;  // seats alternated
    const TMatch m = Play(floor, aFirst ? std::vector<Driver>{a, b} : std::vector<Driver>{b, a}, seed);
    const double pa = Percent(m, aFirst ? 1 : 2), pb = Percent(m, aFirst ? 2 : 1);
    wins += pa > pb;
    ties += pa == pb;
    margin += pa - pb;
  }
  std::printf("  %-8s beats %-8s in %3d of %d (%5.1f %%), %d ties; mean margin %+5.1f points of the floor\n", Name(a),
              Name(b), wins, matches, 100.0 * wins / matches, ties, margin / matches);
}

void Four(const SharedSurface& floor, int matches, std::uint64_t first) {
  int top = 0;
  double hardShare = 0;
  for (int i = 0; i < matches; ++i) {
    const bool even = i % 2 == 0;
    const std::vector<Driver> d = even ? std::vector<Driver>{Driver::Hard, Driver::Easy, Driver::Hard, Driver::Easy}
                                       : std::vector<Driver>{Driver::Easy, Driver::Hard, Driver::Easy, Driver::Hard};
    const TMatch m = Play(floor, d, first + std::uint64_t(i));
    double worstHard = 1e9, bestEasy = -1;
    for (int n = 1; n <= 4; ++n) {
      const double p = Percent(m, n);
      if (d[std::size_t(n - 1)] == Driver::Hard) {
        worstHard = std::min(worstHard, p);
        hardShare += p;
      } else {
        bestEasy = std::max(bestEasy, p);
      }
    }
    top += worstHard > bestEasy;
  }
  std::printf("Four: 2 hard against 2 easy, %d matches, seeds %llu..%llu\n", matches, (unsigned long long)first,
              (unsigned long long)(first + matches - 1));
  std::printf("  the hards take the first two places in %d of %d (%5.1f %%); hards hold %4.1f %% of the floor together\n",
              top, matches, 100.0 * top / matches, hardShare / matches);
}

void Cost(const SharedSurface& floor, int matches, std::uint64_t first) {
  std::printf("Cost: ComputerInput in %d 4-player match(es) of one level, seeds %llu..%llu; each call's wall time,\n"
              "and the mean from thread CPU time: the match with its computers less the same match played\n"
              "again from the inputs they chose\n",
              matches, (unsigned long long)first, (unsigned long long)(first + matches - 1));
  for (Driver d : {Driver::Easy, Driver::Normal, Driver::Hard}) {
    std::vector<double> calls;
    double withComputers = 0, without = 0;
    gAllocations = 0;
    for (int i = 0; i < matches; ++i) {
      const std::uint64_t seed = first + std::uint64_t(i);
      Timing t;
      t.Inputs.reserve(9000);
      t.Micros.reserve(36000);
      double start = ThreadMicros();
      Play(floor, {d, d, d, d}, seed, &t);
      withComputers += ThreadMicros() - start;
      start = ThreadMicros();
      PlayAgain(floor, 4, seed, t.Inputs);
      without += ThreadMicros() - start;
      calls.insert(calls.end(), t.Micros.begin(), t.Micros.end());
    }
    std::sort(calls.begin(), calls.end());
    const auto at = [&](double q) { return calls[std::size_t(q * double(calls.size() - 1))]; };
    std::printf("  %-8s median %5.2f us  90th %5.2f us  99th %6.2f us  mean (CPU) %5.2f us  (%zu calls, %ld allocations)\n",
                Name(d), at(0.5), at(0.9), at(0.99), (withComputers - without) / double(calls.size()), calls.size(),
                gAllocations.load());
  }
}

int Number(const char* text) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (!end || *end || n < 0) {
    std::fprintf(stderr, "not a count: %s\n", text);
    std::exit(2);
  }
  return int(n);
}

}  // namespace

int main(int argc, char** argv) {
  int solo = 5, war = 10, four = 6, cost = 1;
  std::uint64_t first = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool more = i + 1 < argc;
    if (arg == "--full") {
      solo = 100, war = 200, four = 100, cost = 4;
    } else if (arg == "--solo" && more) {
      solo = Number(argv[++i]);
    } else if (arg == "--war" && more) {
      war = Number(argv[++i]);
    } else if (arg == "--four" && more) {
      four = Number(argv[++i]);
    } else if (arg == "--cost" && more) {
      cost = Number(argv[++i]);
    } else if (arg == "--seed" && more) {
      first = std::uint64_t(Number(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--full] [--solo N] [--war N] [--four N] [--cost N] [--seed S]\n", argv[0]);
      return 2;
    }
  }
  const SharedSurface floor = GameFloor();
  if (solo > 0) Solo(floor, solo, first);
  if (war > 0) {
    std::printf("War, 1 against 1: %d matches a pairing, seeds %llu..%llu, seats swapped on odd seeds\n", war,
                (unsigned long long)first, (unsigned long long)(first + war - 1));
    War(floor, Driver::Hard, Driver::Normal, war, first);
    War(floor, Driver::Normal, Driver::Easy, war, first);
    War(floor, Driver::Hard, Driver::Baseline, war, first);
  }
  if (four > 0) Four(floor, four, first);
  if (cost > 0) Cost(floor, cost, first);
  return 0;
}
