// Costs of the match's per-tick work against a bare full-frame copy:
//   match tick  - a whole frame tick of a 4-player match: every player moving
//                 and painting, one thick brush with stars, one slowed player,
//                 a power-up on the floor and the status texts (the headless
//                 display's flip does nothing);
//   census      - the pixel count of a painted floor at the end of a match;
//   copy        - one 640x480 surface copy, the floor for comparison.
// Run: build with -DCMAKE_BUILD_TYPE=Release -DSMUDGECLASH_BENCH=ON, then
//   ./bench/smudgeclash_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match/match.h"
#include "shell/input_bindings.h"

namespace {

// A power-up in the middle of the floor, where the circling players never go.
void PutPowerUp(TMainForm& form) {
  auto& pu = form.Game.CurrentPowerUp;
  if (pu) return;
  pu = std::make_unique<TPowerUp>(form);
  pu->X = 300;
  pu->Y = 180;
}

void BM_MatchTick(benchmark::State& state) {
  HeadlessGame g;
  TMainForm& form = *g.Form;
  form.RandomGenerator.Seed(1);
  form.Game.PlayerCount = 4;
  form.StartMatch();
  form.Game.FrameCount = 1;
  // Everyone holds forward and turns right: four circles round the start points.
  for (int vk : {int(VK_UP), int(VK_RIGHT), int('A'), int('Z'), int(VK_ADD), int(VK_SUBTRACT), int('U'), int('K')}) g.Keys.Press(vk);
  TPlayer& thick = *form.Game.Players[0];
  thick.Thick = true;
  thick.StartStars();
  form.Game.Players[1]->ShowDisabled = true;

  for (auto _ : state) {
    // Keep the effects running and the clock clear of spawns and time-out.
    if (form.Game.FrameCount >= 1700) form.Game.FrameCount = 2;
    thick.EffectEndFrame = form.Game.FrameCount + 900;
    form.Game.Players[1]->EffectEndFrame = form.Game.FrameCount + 900;
    PutPowerUp(form);
    form.DXTimerTimer(1);
  }
  if (form.Game.CurrentScreen != ssMatch) state.SkipWithError("the match ended");
}
BENCHMARK(BM_MatchTick)->Unit(benchmark::kMicrosecond);

void BM_Census(benchmark::State& state) {
  HeadlessGame g;
  Surface& canvas = g.Form->DXPaintBox;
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
