// The frame tick: the one place where the game advances and draws.
#include <string>

#include "match/match.h"
#include "screens/screens.h"
#include "shell/main_form.h"

void TMainForm::DXTimerTimer(int /*LagCount: one call is one tick, however late*/) {
  // 1. Gate: while the display cannot draw nothing happens, not even the count.
  if (!DXDraw.CanDraw()) return;

  // 2. Time-out check.
  if (Game.CurrentScreen == ssMatch && Game.FrameCount >= Game.MatchSeconds * 30) EndMatch();

  // 3. Input update: the keys, and the game controllers beside them. A B or
  // Back pressed since the last tick acts first, as a key press between the
  // ticks would.
  Pads.Update();
  if (Pads.BackPressed() && DXInput.Listening()) PadBack();
  DXInput.Update(Pads.Held());

  // 4. Canvas copy: the whole paint canvas onto the frame surface.
  DXDraw.FrameSurface.CopyFrom(DXPaintBox);

  // 5. Dispatch on the screen. The menu's first frame needs only the menu's
  // picture; every other screen needs them all.
  if (Game.CurrentScreen != ssMenu) CompleteCatalogue();
  switch (Game.CurrentScreen) {
    case ssMenu: MenuBranch(*this); break;
    case ssMatch: MatchTick(*this); break;
    case ssCredits: CreditsBranch(*this); break;
    case ssResults: ResultsStep(*this); break;
  }

  // 6. FPS overlay.
  if (Game.ShowFPS) {
    TextCanvas& canvas = DXDraw.Canvas();
    canvas.Acquire();
    canvas.BrushClear = true;
    canvas.FontName = "Coolsville";
    canvas.FontSize = 12;
    canvas.FontColor = clBlack;
    canvas.TextOut(570, 455, "FPS: " + std::to_string(DXTimer.FrameRate()));
    canvas.Release();
  }

  // 7. Flip.
  DXDraw.Flip();

  // 8. Count the tick.
  ++Game.FrameCount;

  // The first frame is out: now the pictures it did not need, before a
  // match wants them. Not in the first tick itself: a browser shows its
  // frame only once the tick has ended. The menu takes no input before its
  // sixth tick, and a key or another screen completes them at once anyway.
  if (Game.FrameCount > 1) CompleteCatalogue();
}
