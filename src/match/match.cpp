#include "match/match.h"

#include "assets/catalogue.h"
#include "match/player.h"
#include "match/power_up.h"
#include "shell/input_bindings.h"
#include "shell/main_form.h"

void TMainForm::StartMatch() {
  Game.MatchSeconds = Game.PlayerCount == 1 ? 120 : 300;
  Game.PowerUpSeconds = Game.PlayerCount == 1 ? 45 : 60;
  Game.CurrentScreen = ssMatch;
  Game.FrameCount = 0;
  CompleteCatalogue();
  PaintFloor();
  // All four exist whatever PlayerCount is; only the first PlayerCount play.
  for (int index = 1; index <= 4; ++index)
    Game.Players[index - 1] = std::make_unique<TPlayer>(*this, index);
  Game.CurrentPowerUp.reset();
}

void TMainForm::EndMatch() {
  if (Game.FrameCount < Game.MatchSeconds * 30) {
    // Cut short: back to the menu, results untouched.
    Game.CurrentScreen = ssMenu;
  } else {
    Game.CurrentScreen = ssResults;
    std::int32_t counts[4] = {0, 0, 0, 0};
    PixelCensus(DXPaintBox, counts);

    Game.WinnerIndex = 0;
    std::int32_t best = 0;
    for (int i = 1; i <= 4; ++i) {
      TPlayerResult& r = Game.Results[i - 1];
      r.PixelCount = counts[i - 1];
      r.Percent = r.PixelCount / 2560.0;
      // Strictly greater: ties go to the lower number, nobody painting leaves 0.
      if (r.PixelCount > best) {
        best = r.PixelCount;
        Game.WinnerIndex = i;
      }
      if (Game.PlayerCount == 1 && r.PixelCount > Game.HighScorePixels) {
        // Space must type into the name, so only Enter confirms it.
        DXInput.SetSlot(isSelect, 0, 0);
        Game.EnteringName = true;
        DXWaveList.Play(sndTada);
        Game.HighScorePixels = r.PixelCount;
      }
    }
  }

  // Clean-up on both paths.
  PaintFloor();
  for (auto& player : Game.Players) player.reset();
  Game.CurrentPowerUp.reset();
  Game.LastInputFrame = 0;
  Pads.HoldOverSelect();
}

void PixelCensus(const Surface& canvas, std::int32_t counts[4]) {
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

void MatchTick(TMainForm& form) {
  TGameState& game = form.Game;
  for (int i = 0; i < game.PlayerCount; ++i) {
    game.Players[i]->Update(game.FrameCount);
    game.Players[i]->Draw();
  }
  CollisionPass(form);
  PickupPass(form);
  StatusBarStep(form);
  PowerUpSpawn(form);
  StatusTextStep(form);
}
