#include "match/power_up.h"

#include "assets/catalogue_index.h"
#include "base/tick.h"
#include "match/match.h"
#include "match/random.h"

TPowerUp NewPowerUp(TRandom& random, std::int32_t playerCount, const TSpriteSizes& sizes) {
  TPowerUp p;
  // Nobody else to stop in a one-player match: draw again.
  p.Kind = TPowerUpKind(random.Random(4));
  while (playerCount <= 1 && p.Kind == pkNoPaint) p.Kind = TPowerUpKind(random.Random(4));

  p.Width = sizes.IconWidth[p.Kind];
  p.Height = sizes.IconHeight[p.Kind];

  p.X = random.Random(640);
  p.Y = random.Random(400);

  // A draw past the limit sits at the limit: the icon stays on the floor.
  if (p.X < 0) p.X = 0;
  if (p.X > 640 - p.Width) p.X = 640 - p.Width;
  if (p.Y < 0) p.Y = 0;
  if (p.Y > 400 - p.Height) p.Y = 400 - p.Height;
  return p;
}

void ApplyPowerUp(TMatch& match, const TPowerUp& powerUp, TPlayer& player, TStepEvents& events) {
  const std::int32_t now = match.FrameCount;

  player.NoPaint = false;
  player.ShowDisabled = false;

  switch (powerUp.Kind) {
    case pkThick:
      player.Thick = true;
      player.EffectEndFrame = now + 900;
      player.StartStars();
      events.Play(sndPaint);
      break;

    case pkNoPaint:
      for (int i = 0; i < match.PlayerCount; ++i) {
        TPlayer& p = match.Players[std::size_t(i)];
        p.EffectEndFrame = now + 900;
        if (&p == &player) {
          p.StartStars();
        } else {
          p.NoPaint = true;
          p.ShowDisabled = true;
        }
      }
      events.Play(sndNoPaint);
      break;

    case pkSpray: {
      player.EffectEndFrame = now + 18;
      player.StartStars();
      player.StarFrame = 17;
      // One big blot centred on the paint disc, laid at once.
      const int rx = RoundHalfEven(player.X);
      const int ry = RoundHalfEven(player.Y);
      match.Canvas.FillEllipse(rx - 166, ry - 142, rx + 194, ry + 218, PlayerColors[std::size_t(player.Index)]);
      events.Play(sndThud);
      break;
    }

    case pkSpeed:
      player.Speed = 2.0;
      player.EffectEndFrame = now + 900;
      player.StartStars();
      events.Play(sndSpeed);
      break;
  }
  events.PickedBy = player.Index;
  events.PickedKind = powerUp.Kind;
}

void PickupPass(TMatch& match, TStepEvents& events) {
  if (!match.CurrentPowerUp) return;
  const TPowerUp powerUp = *match.CurrentPowerUp;
  const TRect bounds = powerUp.GetBounds();
  for (int i = 0; i < match.PlayerCount; ++i) {
    TPlayer& player = match.Players[std::size_t(i)];
    if (Overlap(player.ContactBox(), bounds)) {
      match.CurrentPowerUp.reset();
      ApplyPowerUp(match, powerUp, player, events);
      return;
    }
  }
}

void PowerUpSpawn(TMatch& match) {
  if (match.FrameCount > 0 && match.FrameCount % (match.PowerUpSeconds * TicksPerSecond) == 0)
    match.CurrentPowerUp = NewPowerUp(match.RandomGenerator, match.PlayerCount, match.Sizes);
}
