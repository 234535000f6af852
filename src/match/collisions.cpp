#include <algorithm>
#include <cmath>

#include "assets/catalogue_index.h"
#include "match/match.h"
#include "match/trigonometry.h"

void NormalizeVector(double& dx, double& dy) {
  const double scale = 1.0 / std::sqrt(dx * dx + dy * dy);
  dx *= scale;
  dy *= scale;
}

namespace {

void SetBounceEffects(TPlayer& p, std::int32_t now, double angle) {
  // A pending NoPaint keeps its end frame when that is the later one.
  p.EffectEndFrame = p.NoPaint ? std::max(now + 300, p.EffectEndFrame) : now + 300;
  p.Speed = 0.5;
  p.Thick = false;
  p.ShowStars = false;
  p.ShowDisabled = true;
  p.Angle = angle;
}

// Pushes self and other apart, turns, slows and marks both.
void Bounce(TPlayer& self, TPlayer& other, std::int32_t now, TStepEvents& events) {
  double dx = self.X - other.X;
  double dy = self.Y - other.Y;

  // Same X points up, whichever of the two is lower.
  double a = -1.5707963267948966;
  if (dx != 0) {
    NormalizeVector(dx, dy);
    a = ArcTangent2(dy, dx);
  }

  self.Y = self.Y + 40 * Sine(a);
  self.X = self.X + 40 * Cosine(a);
  other.Y = other.Y - 40 * Sine(a);
  other.X = other.X - 40 * Cosine(a);

  events.Play(sndBounce);
  ++events.Bounces;

  // Both take the same heading: other is not turned round.
  SetBounceEffects(self, now, a);
  SetBounceEffects(other, now, a);
}

}  // namespace

void CollisionPass(TMatch& match, TStepEvents& events) {
  for (int i = 0; i < match.PlayerCount; ++i) {
    for (int j = 0; j < match.PlayerCount; ++j) {
      if (j == i) continue;
      // Boxes are rebuilt per pair so that an earlier bounce counts.
      TPlayer& self = match.Players[std::size_t(i)];
      TPlayer& other = match.Players[std::size_t(j)];
      if (Overlap(self.ContactBox(), other.ContactBox())) Bounce(self, other, match.FrameCount, events);
    }
  }
}
