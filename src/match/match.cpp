#include "match/match.h"

#include "assets/catalogue_index.h"

TMatch StartMatch(std::int32_t playerCount, bool funnyMode, const TRandom& random, const SharedSurface& floor,
                  const TSpriteSizes& sizes) {
  TMatch m;
  m.PlayerCount = playerCount;
  m.MatchSeconds = playerCount == 1 ? 120 : 300;
  m.PowerUpSeconds = playerCount == 1 ? 45 : 60;
  m.FunnyMode = funnyMode;
  m.FrameCount = 1;
  m.RandomGenerator = random;
  m.Seed = random.State();
  m.Sizes = sizes;
  m.Canvas = floor;  // shares the floor's rows until they are painted
  // All four exist whatever PlayerCount is; only the first PlayerCount play.
  for (int index = 1; index <= 4; ++index)
    m.Players[std::size_t(index - 1)] = TPlayer(index, sizes.BrushWidth, sizes.BrushHeight);
  return m;
}

namespace {

void EndMatch(TMatch& m, TStepEvents& events) {
  m.Ended = m.FrameCount < m.EndFrame() ? TMatchEnd::Early : TMatchEnd::FullTime;
  events.Ended = m.Ended;
  std::int32_t counts[4] = {0, 0, 0, 0};
  PixelCensus(m.Canvas, counts);
  m.WinnerIndex = 0;
  std::int32_t best = 0;
  for (int i = 1; i <= 4; ++i) {
    TPlayerResult& r = m.Results[std::size_t(i - 1)];
    r.PixelCount = counts[i - 1];
    r.Percent = r.PixelCount / 2560.0;
    // Strictly greater: ties go to the lower number, nobody painting leaves 0.
    if (r.PixelCount > best) {
      best = r.PixelCount;
      m.WinnerIndex = i;
    }
  }
}

}  // namespace

TStepEvents StepMatch(TMatch& m, const TTickInput& input) {
  TStepEvents events;
  if (m.Ended != TMatchEnd::None) return events;
  if (input.Leave || m.FrameCount >= m.EndFrame()) {
    EndMatch(m, events);
    return events;
  }

  // Each brush moves and paints, and is drawn as it then stands.
  for (int i = 0; i < m.PlayerCount; ++i) {
    TPlayer& p = m.Players[std::size_t(i)];
    p.Update(input.Players[std::size_t(i)], m.FrameCount, m.Canvas);
    m.View.Sprites[std::size_t(i)] = p.Sprite();
    p.StepStars();
  }
  for (int i = 0; i < 4; ++i) m.LastInputs[std::size_t(i)] = i < m.PlayerCount ? input.Players[std::size_t(i)] : TPlayerInput{};
  CollisionPass(m, events);
  // The power-up shows even in the tick it is taken.
  m.View.PowerUp = m.CurrentPowerUp;
  PickupPass(m, events);
  if (m.FunnyMode && m.FrameCount == 900) events.Play(sndScream);
  PowerUpSpawn(m);
  m.View.Frame = m.FrameCount;
  ++m.FrameCount;
  return events;
}

void PixelCensus(const SharedSurface& canvas, std::int32_t counts[4]) {
  const TColor c1 = PlayerColors[1], c2 = PlayerColors[2], c3 = PlayerColors[3],
               c4 = PlayerColors[4];
  const int width = canvas.Width() < 640 ? canvas.Width() : 640;
  const int height = canvas.Height() < 400 ? canvas.Height() : 400;
  // Branch-free sums so the compiler can vectorise the row loop; the four
  // colours differ, so each pixel adds to at most one of them.
  std::int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
  for (int y = 0; y < height; ++y) {
    const TColor* row = canvas.Row(y);
    for (int x = 0; x < width; ++x) {
      const TColor p = ColorBits(row[x]);
      n1 += p == c1;
      n2 += p == c2;
      n3 += p == c3;
      n4 += p == c4;
    }
  }
  counts[0] = n1;
  counts[1] = n2;
  counts[2] = n3;
  counts[3] = n4;
}
