#include "match/power_up.h"

#include "assets/catalogue.h"
#include "match/match.h"
#include "match/player.h"
#include "shell/main_form.h"

TPowerUp::TPowerUp(TMainForm& form) : Form_(form) {
  // Nobody else to stop in a one-player match: draw again.
  Kind = TPowerUpKind(form.Random(4));
  while (form.Game.PlayerCount <= 1 && Kind == pkNoPaint) Kind = TPowerUpKind(form.Random(4));

  Width = form.ImageList.Width(imgThick + int(Kind));
  Height = form.ImageList.Height(imgThick + int(Kind));

  X = form.Random(640);
  Y = form.Random(400);

  // A draw past the limit sits at the limit: the icon stays on the floor.
  if (X < 0) X = 0;
  if (X > 640 - Width) X = 640 - Width;
  if (Y < 0) Y = 0;
  if (Y > 400 - Height) Y = 400 - Height;
}

void TPowerUp::Draw() { Form_.ImageList.Draw(Form_.DXDraw.FrameSurface, X, Y, imgThick + int(Kind)); }

TRect TPowerUp::GetBounds() const { return {X, Y, X + Width, Y + Height}; }

void TPowerUp::ApplyTo(TPlayer& player) {
  TGameState& game = Form_.Game;
  const std::int32_t now = game.FrameCount;

  player.NoPaint = false;
  player.ShowDisabled = false;

  switch (Kind) {
    case pkThick:
      player.Thick = true;
      player.EffectEndFrame = now + 900;
      player.StartStars();
      Form_.DXWaveList.Play(sndPaint);
      break;

    case pkNoPaint:
      for (int i = 0; i < game.PlayerCount; ++i) {
        TPlayer& p = *game.Players[i];
        p.EffectEndFrame = now + 900;
        if (&p == &player) {
          p.StartStars();
        } else {
          p.NoPaint = true;
          p.ShowDisabled = true;
        }
      }
      Form_.DXWaveList.Play(sndNoPaint);
      break;

    case pkSpray: {
      player.EffectEndFrame = now + 18;
      player.StartStars();
      player.StarFrame = 17;
      // One big blot centred on the paint disc, laid at once.
      Surface& canvas = Form_.DXPaintBox;
      canvas.BrushColor = PlayerColors[player.Index];
      const int rx = RoundHalfEven(player.X);
      const int ry = RoundHalfEven(player.Y);
      canvas.FillEllipse(rx - 166, ry - 142, rx + 194, ry + 218);
      Form_.DXWaveList.Play(sndThud);
      break;
    }

    case pkSpeed:
      player.Speed = 2.0;
      player.EffectEndFrame = now + 900;
      player.StartStars();
      Form_.DXWaveList.Play(sndSpeed);
      break;
  }
}

void PickupPass(TMainForm& form) {
  TGameState& game = form.Game;
  if (!game.CurrentPowerUp) return;

  // Drawn even in the tick it is taken.
  game.CurrentPowerUp->Draw();

  const TRect bounds = game.CurrentPowerUp->GetBounds();
  for (int i = 0; i < game.PlayerCount; ++i) {
    TPlayer& player = *game.Players[i];
    if (Overlap(player.ContactBox(), bounds)) {
      game.CurrentPowerUp->ApplyTo(player);
      game.CurrentPowerUp.reset();
      return;
    }
  }
}

void PowerUpSpawn(TMainForm& form) {
  TGameState& game = form.Game;
  if (game.FrameCount > 0 && game.FrameCount % (game.PowerUpSeconds * 30) == 0) {
    game.CurrentPowerUp.reset();
    game.CurrentPowerUp = std::make_unique<TPowerUp>(form);
  }
}
