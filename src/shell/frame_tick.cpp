// The frame tick: the one place where the game advances and draws. In a
// match: the tick's input, the step, its sounds, then the frame drawn from
// the match's state and presented.
#include <algorithm>
#include <string>

#include "assets/catalogue.h"
#include "shell/input_bindings.h"
#include "shell/main_form.h"

void TMainForm::DXTimerTimer(int /*LagCount: one call is one tick, however late*/) {
  // 1. Gate: while the display cannot draw nothing happens, not even the count.
  if (!DXDraw.CanDraw()) return;

  // Online, the relay's messages come first: they may start or stop a match.
  if (Online_) OnlinePump();

  // 2. Time-out check: a match whose time is up ends before anything else.
  if (Game.CurrentScreen == ssMatch && Game.Match && Game.Match->FrameCount >= Game.Match->EndFrame())
    StepMatchWith({});

  // 3. Input update: the keys, and the game controllers and touch controls
  // beside them. A B or Back pressed since the last tick acts first, as a
  // key press between the ticks would; a tap on an item selects it.
  Pads.Update();
  if (Pads.BackPressed() && DXInput.Listening()) PadBack();
  if (TakeTap()) TouchPressed_[isSelect] = true;
  TDXInput::StateSet held = Pads.Held();
  bool pressed = false;
  for (std::size_t s = 0; s < held.size(); ++s) {
    held[s] = held[s] || TouchHeld_[s] || TouchPressed_[s];
    pressed = pressed || TouchPressed_[s];
  }
  // A touch press is one of its own: the screens' pace for a held key does not hold it back.
  if (pressed) Game.LastInputFrame = std::min(Game.LastInputFrame, Game.FrameCount - 6);
  TouchPressed_ = {};
  DXInput.Update(held);

  // 4-5. The match's steps and frame, or the screen's frame on the floor.
  // The menu's first frame needs only the menu's picture; every other
  // screen needs them all.
  if (Game.CurrentScreen != ssMenu) CompleteCatalogue();
  if (Game.CurrentScreen == ssMatch) Online_ ? OnlineMatchBranch() : MatchBranch();
  if (Game.CurrentScreen != ssMatch) DXDraw.FrameSurface.CopyFrom(Floor);
  switch (Game.CurrentScreen) {
    case ssMenu: Carry(MenuBranch(ScreenContext())); break;
    case ssMatch: break;
    case ssCredits: Carry(CreditsBranch(ScreenContext())); break;
    case ssResults: Carry(ResultsStep(ScreenContext())); break;
    case ssWaiting: Carry(WaitingBranch(ScreenContext(), WaitingInfo())); break;
    case ssPlayers: Carry(PlayersBranch(ScreenContext(), PlayersScreen_, PlayersContext())); break;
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

  // 8. Count the tick; a running match counted it already, the same.
  ++Game.FrameCount;

  // The first frame is out: now the pictures it did not need, before a
  // match wants them. Not in the first tick itself: a browser shows its
  // frame only once the tick has ended. The menu takes no input before its
  // sixth tick, and a key or another screen completes them at once anyway.
  if (Game.FrameCount > 1) CompleteCatalogue();
}

bool TMainForm::TakeTap() {
  if (!Tap_) return false;
  const auto [x, y] = *Tap_;
  Tap_.reset();
  const TScreenContext screen = ScreenContext();
  bool found = false;
  switch (Game.CurrentScreen) {
    case ssMenu: found = MenuTap(screen, x, y); break;
    case ssMatch: break;
    case ssCredits: found = CreditsTap(screen, x, y); break;
    case ssResults: found = ResultsTap(screen, x, y); break;
    case ssWaiting: found = WaitingTap(screen, x, y); break;
    case ssPlayers: found = PlayersTap(screen, PlayersScreen_, x, y); break;
  }
  return found;
}

void TMainForm::HoldTouch(const TDXInput::StateSet& held) {
  for (std::size_t s = 0; s < held.size(); ++s) TouchPressed_[s] = TouchPressed_[s] || (held[s] && !TouchHeld_[s]);
  TouchHeld_ = held;
}

void TMainForm::Carry(const TScreenRequests& asks) {
  if (asks.StartMatch && Hosting()) {
    // Online, the relay starts it on every machine at once.
    Online_->Client().StartMatch(Game.PlayerCount, Game.FunnyMode);
    Online_->Pump();
  } else if (asks.StartMatch) {
    StartMatch();
  }
  if (asks.SaveRecord) SaveHighScoreFile();
  if (asks.SpaceSelectsAgain) DXInput.SetSlot(isSelect, 0, VK_SPACE);
  if (asks.Click) DXWaveList.Play(sndClick);
  if (asks.Quit) Application.Terminate();
  if (asks.LeavePlayers) LeavePlayers();
  // A watched replay's results lead out of the viewer; a joined machine's
  // lead back to its waiting screen.
  if (Viewer_ && Game.CurrentScreen == ssMenu) LeaveViewer();
  if (Online_ && !Hosting() && Game.CurrentScreen == ssMenu) Game.CurrentScreen = ssWaiting;
  if (asks.LeaveOnline) LeaveOnline();
}
