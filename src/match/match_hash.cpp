#include "base/hash64.h"
#include "match/match.h"

namespace {

// Bump when a rule changes, so that hashes of old replays never match by chance.
constexpr std::uint64_t kHashVersion = 1;

void AddPlayer(Hash64& h, const TPlayer& p) {
  h.Add(std::uint64_t(std::uint32_t(p.Width)) << 32 | std::uint32_t(p.Height));
  h.Add(std::uint64_t(std::uint32_t(p.Index)) << 32 | std::uint32_t(p.EffectEndFrame));
  h.Add(std::uint64_t(std::uint32_t(p.StarFrame)));
  h.Add(p.X);
  h.Add(p.Y);
  h.Add(p.Angle);
  h.Add(p.Speed);
  h.Add(std::uint64_t(p.Thick) | std::uint64_t(p.NoPaint) << 1 | std::uint64_t(p.ShowStars) << 2 |
        std::uint64_t(p.ShowDisabled) << 3 | std::uint64_t(p.StarsReverse) << 4);
}

void AddPowerUp(Hash64& h, const std::optional<TPowerUp>& p) {
  if (!p) {
    h.Add(std::uint64_t(0));
    return;
  }
  h.Add(std::uint64_t(1) << 32 | std::uint32_t(p->Kind));
  h.Add(std::uint64_t(std::uint32_t(p->X)) << 32 | std::uint32_t(p->Y));
  h.Add(std::uint64_t(std::uint32_t(p->Width)) << 32 | std::uint32_t(p->Height));
}

}  // namespace

std::uint64_t MatchHash(const TMatch& m) {
  Hash64 h(kHashVersion);
  h.Add(std::uint64_t(std::uint32_t(m.PlayerCount)) << 32 | std::uint32_t(m.FrameCount));
  h.Add(std::uint64_t(std::uint32_t(m.MatchSeconds)) << 32 | std::uint32_t(m.PowerUpSeconds));
  h.Add(std::uint64_t(m.FunnyMode) | std::uint64_t(m.Ended) << 8);
  for (const TPlayer& p : m.Players) AddPlayer(h, p);
  AddPowerUp(h, m.CurrentPowerUp);
  h.Add(m.RandomGenerator.State());
  h.Add(m.Seed);
  std::uint64_t held = 0;
  for (const TPlayerInput& in : m.LastInputs) held = held << 3 | in.Bits();
  h.Add(held);
  h.Add(m.Canvas.Hash());
  return h.Value();
}

std::uint64_t SimulationFingerprint(const SharedSurface& floor, const TSpriteSizes& sizes) {
  Hash64 h(kHashVersion);
  h.Add(std::uint64_t(std::uint32_t(sizes.BrushWidth)) << 32 | std::uint32_t(sizes.BrushHeight));
  for (int kind = 0; kind < 4; ++kind)
    h.Add(std::uint64_t(std::uint32_t(sizes.IconWidth[kind])) << 32 | std::uint32_t(sizes.IconHeight[kind]));
  h.Add(floor.Hash());
  return h.Value();
}
