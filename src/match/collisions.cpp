#include <algorithm>
#include <cmath>

#include "assets/catalogue.h"
#include "match/match.h"
#include "match/player.h"
#include "match/trigonometry.h"
#include "shell/main_form.h"

void NormalizeVector(double& dx, double& dy) {
  const double scale = 1.0 / std::sqrt(dx * dx + dy * dy);
  dx *= scale;
  dy *= scale;
}

void CollisionPass(TMainForm& form) {
  TGameState& game = form.Game;
  for (int i = 0; i < game.PlayerCount; ++i) {
    for (int j = 0; j < game.PlayerCount; ++j) {
      if (j == i) continue;
      // Boxes are rebuilt per pair so that an earlier bounce counts.
      TPlayer& self = *game.Players[i];
      TPlayer& other = *game.Players[j];
      if (Overlap(self.ContactBox(), other.ContactBox())) self.Bounce(other);
    }
  }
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

}  // namespace

void TPlayer::Bounce(TPlayer& other) {
  double dx = X - other.X;
  double dy = Y - other.Y;

  // Same X points up, whichever of the two is lower.
  double a = -1.5707963267948966;
  if (dx != 0) {
    NormalizeVector(dx, dy);
    a = ArcTangent2(dy, dx);
  }

  Y = Y + 40 * Sine(a);
  X = X + 40 * Cosine(a);
  other.Y = other.Y - 40 * Sine(a);
  other.X = other.X - 40 * Cosine(a);

  Form_.DXWaveList.Play(sndBounce);

  // Both take the same heading: other is not turned round.
  const std::int32_t now = Form_.Game.FrameCount;
  SetBounceEffects(*this, now, a);
  SetBounceEffects(other, now, a);
}
