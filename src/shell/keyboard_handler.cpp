// Key presses, one call per key-down message (repeats included): typing a
// high-score holder's name, the FPS overlay and Escape; and a controller's
// B or Back, which stands for Escape.
#include "assets/catalogue.h"
#include "shell/key_bindings.h"
#include "shell/main_form.h"

namespace {

constexpr std::size_t MaxNameLength = 15;

void EditName(std::string& name, std::uint16_t key, bool shift) {
  if (key == VK_BACK) {
    if (!name.empty()) name.pop_back();
  } else if (key == VK_SPACE) {
    name += ' ';
  } else if (key >= '0' && key <= '9') {
    name += char(key);
  } else if (key >= 'A' && key <= 'Z') {
    name += char(shift ? key : key + 32);
  }
  if (name.size() > MaxNameLength) name.resize(MaxNameLength);
}

}  // namespace

void TMainForm::FormKeyDown(std::uint16_t& Key, bool Shift) {
  CompleteCatalogue();  // a key may come before the first frame, and play a sound
  if (Game.EnteringName) {
    EditName(Game.EnteredName, Key, Shift);
    return;
  }
  // A slot listening on the Players screen takes every key, Escape and F too.
  if (Game.CurrentScreen == ssPlayers && PlayersKeyDown(PlayersScreen_, PlayersContext(), Key)) {
    ApplyKeyBindings(Players.Keys, DXInput);
    return;
  }
  if (Key == 'F') Game.ShowFPS = !Game.ShowFPS;
  // Not in an online game: its seats are the game's, not this machine's.
  if (Key == VK_F2 && Game.CurrentScreen == ssMenu && !Viewer_ && !Online_) {
    OpenPlayers();
    DXWaveList.Play(sndClick);
    return;
  }
  if (Viewer_ && ViewerKey(Key)) return;
  if (Key == VK_ESCAPE) {
    if (Game.CurrentScreen == ssMenu)
      Application.Terminate();
    else
      LeaveScreen();
    DXWaveList.Play(sndClick);
  }
}

// A controller's B or Back: Escape, but never on the main menu, so that a
// player holding only a controller cannot close the game by accident.
void TMainForm::PadBack() {
  if (Game.EnteringName || Game.CurrentScreen == ssMenu) return;
  LeaveScreen();
  DXWaveList.Play(sndClick);
}

// Watching a replay: Space pauses, Left and Right go 10 seconds back and
// forward, Up and Down (or keypad + and -) change the speed, Escape leaves.
bool TMainForm::ViewerKey(std::uint16_t key) {
  if (key == VK_ESCAPE) {
    DXWaveList.Play(sndClick);
    LeaveViewer();
    return true;
  }
  if (Game.CurrentScreen != ssMatch || !Game.Match) return false;
  switch (key) {
    case VK_SPACE: Viewer_->Paused = !Viewer_->Paused; break;
    case VK_UP:
    case VK_ADD: Viewer_->Faster(); break;
    case VK_DOWN:
    case VK_SUBTRACT: Viewer_->Slower(); break;
    case VK_LEFT:
    case VK_RIGHT:
      Viewer_->Seek(*Game.Match, key == VK_LEFT ? -ReplayViewer::SeekTicks : ReplayViewer::SeekTicks);
      Game.FrameCount = Game.Match->FrameCount;
      // The canvas was assigned a snapshot, or stepped without frames.
      DXDraw.FrameSurface.ResyncGround();
      break;
    default: return false;
  }
  UpdateCaption();
  return true;
}

void TMainForm::LeaveScreen() {
  if (Viewer_) {
    LeaveViewer();
    return;
  }
  if (Online_) {
    switch (Game.CurrentScreen) {
      case ssMenu:
      case ssCredits: Game.CurrentScreen = ssMenu; break;
      // The host's Escape ends the match for all; anyone else's leaves the game.
      case ssMatch: Hosting() ? Online_->Client().EndMatch() : LeaveOnline(); break;
      case ssResults: Game.CurrentScreen = Hosting() ? ssMenu : ssWaiting; break;
      case ssWaiting: LeaveOnline(); break;
      case ssPlayers: LeavePlayers(); break;
    }
    if (Online_) Online_->Pump();
    return;
  }
  switch (Game.CurrentScreen) {
    case ssMenu:
    case ssWaiting: break;
    case ssMatch: EndMatch(); break;
    case ssCredits:
    case ssResults: Game.CurrentScreen = ssMenu; break;
    case ssPlayers: LeavePlayers(); break;
  }
}
