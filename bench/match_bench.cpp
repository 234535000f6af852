// Costs of the match's per-tick work against a bare full-frame copy:
//   match tick  - a whole frame tick of a 4-player match: every player moving
//                 and painting, one thick brush with stars, one slowed player,
//                 a power-up on the floor and the status texts (the headless
//                 display's flip does nothing);
//   census      - the pixel count of a painted floor at the end of a match;
//   rollback    - rollback's worst case on a 4-player match: a ring of nine
//                 snapshots, one taken every tick, and each tick a restore of
//                 the one 8 ticks back and 8 steps again (the time measured,
//                 with the ring's memory as the counter ring_MB);
//   copy        - one 640x480 surface copy, the floor for comparison.
// Run: build with -DCMAKE_BUILD_TYPE=Release -DSMUDGECLASH_BENCH=ON, then
//   ./bench/smudgeclash_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match/match.h"
#include "replay_pilot.h"
#include "shell/input_bindings.h"

#include <array>
#include <set>

namespace {

// A power-up in the middle of the floor, where the circling players never go.
void PutPowerUp(TMatch& match) {
  if (match.CurrentPowerUp) return;
  match.CurrentPowerUp = TPowerUp{match.Sizes.IconWidth[pkThick], match.Sizes.IconHeight[pkThick], pkThick, 300, 180};
}

void BM_MatchTick(benchmark::State& state) {
  HeadlessGame g;
  TMainForm& form = *g.Form;
  form.RandomGenerator.Seed(1);
  form.Game.PlayerCount = 4;
  form.StartMatch();
  form.Game.FrameCount = 1;
  TMatch& match = *form.Game.Match;
  // Everyone holds forward and turns right: four circles round the start points.
  for (int vk : {int(VK_UP), int(VK_RIGHT), int('A'), int('Z'), int(VK_ADD), int(VK_SUBTRACT), int('U'), int('K')}) g.Keys.Press(vk);
  TPlayer& thick = match.Players[0];
  thick.Thick = true;
  thick.StartStars();
  match.Players[1].ShowDisabled = true;

  for (auto _ : state) {
    // Keep the effects running and the clock clear of spawns and time-out.
    if (match.FrameCount >= 1700) g.SetFrame(2);
    thick.EffectEndFrame = match.FrameCount + 900;
    match.Players[1].EffectEndFrame = match.FrameCount + 900;
    PutPowerUp(match);
    form.DXTimerTimer(1);
  }
  if (form.Game.CurrentScreen != ssMatch) state.SkipWithError("the match ended");
}
BENCHMARK(BM_MatchTick)->Unit(benchmark::kMicrosecond);

void BM_Census(benchmark::State& state) {
  SharedSurface canvas(640, 480);
  // A floor a quarter painted by each player, in stripes.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if ((x / 7 + y / 5) % 2 == 0) canvas.SetPixel(x, y, PlayerColors[1 + (x / 13 + y / 11) % 4]);
  std::int32_t counts[4];
  for (auto _ : state) {
    PixelCensus(canvas, counts);
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_Census)->Unit(benchmark::kMicrosecond);

// The pilot's input for the match's next tick.
TTickInput PilotInput(const TMatch& m) {
  TTickInput in;
  for (int n = 1; n <= m.PlayerCount; ++n) {
    const Decision d = Pilot(m, n, m.FrameCount);
    in.Players[std::size_t(n - 1)] = {d.Forward, d.Left, d.Right};
  }
  return in;
}

// Bytes the ring holds: each snapshot's fixed part, and every canvas row once
// however many snapshots share it.
double RingMegabytes(const std::array<TMatch, 9>& ring) {
  std::set<const TColor*> rows;
  for (const TMatch& m : ring)
    for (int y = 0; y < m.Canvas.Height(); ++y) rows.insert(m.Canvas.Row(y));
  const double bytes = double(rows.size()) * 640 * sizeof(TColor) + double(ring.size()) * sizeof(TMatch) +
                       double(ring.size()) * 480 * (sizeof(std::shared_ptr<TColor[]>) + 12);
  return bytes / 1e6;
}

void BM_Rollback(benchmark::State& state) {
  HeadlessGame g;
  TRandom random;
  random.Seed(11);
  TMatch match = StartMatch(4, false, random, g.Form->Floor);
  std::array<TMatch, 9> ring;
  std::array<TTickInput, 9> inputs;  // the input each snapshot's tick was stepped with
  // Into the match, so that the floor is well painted and power-ups lie about.
  for (int i = 0; i < 2000; ++i) StepMatch(match, PilotInput(match));
  for (int i = 0; i < 9; ++i) {
    ring[std::size_t(match.FrameCount % 9)] = match;
    inputs[std::size_t(match.FrameCount % 9)] = PilotInput(match);
    StepMatch(match, inputs[std::size_t(match.FrameCount % 9)]);
  }
  double megabytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (match.FrameCount >= 8900) state.SkipWithError("the match ran out");
    const int tick = match.FrameCount;
    ring[std::size_t(tick % 9)] = match;
    inputs[std::size_t(tick % 9)] = PilotInput(match);
    megabytes = std::max(megabytes, RingMegabytes(ring));
    state.ResumeTiming();

    // Restore the snapshot 8 ticks back and step the 8 ticks again.
    match = ring[std::size_t((tick - 8) % 9)];
    for (int t = tick - 8; t < tick; ++t) benchmark::DoNotOptimize(StepMatch(match, inputs[std::size_t(t % 9)]));

    state.PauseTiming();
    StepMatch(match, inputs[std::size_t(tick % 9)]);  // and on to the next tick
    state.ResumeTiming();
  }
  state.counters["ring_MB"] = megabytes;
}
BENCHMARK(BM_Rollback)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SurfaceCopy(benchmark::State& state) {
  Surface from(640, 480), to(640, 480);
  from.Fill(0x123456);
  for (auto _ : state) {
    to.CopyFrom(from);
    benchmark::DoNotOptimize(to.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SurfaceCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
