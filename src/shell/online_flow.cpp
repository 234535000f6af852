// The form online: matches that the relay starts, played with rollback;
// the host's Escape that ends them for all; the waiting screen of a machine
// that joined; and a lost link.
#include <cmath>

#include "assets/catalogue.h"
#include "base/tick.h"
#include "match/match_drawing.h"
#include "shell/input_bindings.h"
#include "shell/main_form.h"

void TMainForm::GoOnline(std::unique_ptr<OnlineSession> session) {
  Online_ = std::move(session);
  // Online, the others play on while this window is in the background.
  DXTimer.ActiveOnly = false;
  OnlineNote_ = "Waiting for the host to start a match";
  if (!Hosting()) Game.CurrentScreen = ssWaiting;
  Online_->Pump();
  UpdateCaption();
}

void TMainForm::LeaveOnline() {
  if (!Online_) return;
  Online_->Leave();
  Online_.reset();
  DXTimer.ActiveOnly = true;
  DXTimer.Interval = TimerIntervalMs;
  Game.CurrentScreen = ssMenu;
  Game.LastInputFrame = Game.FrameCount;
  UpdateCaption();
}

void TMainForm::OnlinePump() {
  Online_->Pump();
  net::NetClient& client = Online_->Client();
  // On a public relay the game's room is known once the relay welcomes us.
  if (const std::string& room = client.Me().Room; !room.empty() && !Online_->Where().ends_with("/" + room)) {
    Online_->SetWhere(Online_->Where() + "/" + room);
    UpdateCaption();
    if (Hosting() && OnRoom) OnRoom(Online_->Where());
  }
  if (client.TakeMatchStarted() && client.Match()) {
    CompleteCatalogue();
    Game.PlayerCount = client.Match()->Current().PlayerCount;
    Game.CurrentScreen = ssMatch;
    Game.EnteringName = false;
    Game.FrameCount = client.Match()->Current().FrameCount;
    RestoresSeen_ = client.Match()->Restores();
    DXDraw.FrameSurface.ResyncGround();
  }
  if (client.Now() == net::NetClient::Phase::Desynced && Game.CurrentScreen == ssMatch)
    FinishOnlineMatch(TMatchEnd::Early, "The match stopped: the machines disagreed at tick " +
                                            std::to_string(client.DesyncTick()));
  if (Online_->Lost() || client.Now() == net::NetClient::Phase::Refused) {
    const std::string why =
        client.Now() == net::NetClient::Phase::Refused ? client.RefusedWhy() : Online_->LostWhy();
    if (Game.CurrentScreen == ssMatch) FinishOnlineMatch(TMatchEnd::Early);
    if (Game.CurrentScreen == ssWaiting || Game.CurrentScreen == ssMatch) Game.CurrentScreen = ssWaiting;
    OnlineNote_ = "Not connected: " + why;
  }
}

void TMainForm::OnlineMatchBranch() {
  net::NetClient& client = Online_->Client();
  net::RollbackMatch* online = client.Match();
  if (!online) return;
  client.Resolve();
  if (online->Restores() != RestoresSeen_) {
    // The canvas was assigned the confirmed one: the frame compares afresh.
    RestoresSeen_ = online->Restores();
    DXDraw.FrameSurface.ResyncGround();
  }
  if (online->Ended()) {
    FinishOnlineMatch(online->Current().Ended);
    return;
  }
  TMatch& match = online->Current();
  DXDraw.FrameSurface.CopyFrom(match.Canvas);
  const net::NetClient::TickResult r = client.Advance(ReadTickInput());
  if (r.Stepped) PlaySounds(r.Events);
  Online_->Pump();  // this tick's input goes at once
  DrawMatch(match, {ImageList, DXStars}, DXDraw, Game.HighScoreText);

  // The next tick a little sooner or later, so that the inputs reach the
  // relay just before their ticks; the fraction of a ms is carried on.
  const double interval = client.NextIntervalMs() + IntervalCarry_;
  DXTimer.Interval = int(std::floor(interval));
  IntervalCarry_ = interval - DXTimer.Interval;
}

void TMainForm::FinishOnlineMatch(TMatchEnd ended, const std::string& note) {
  net::RollbackMatch* online = Online_->Client().Match();
  if (online) {
    const TMatch& match = online->Current();
    if (ended == TMatchEnd::FullTime) {
      Game.Results = match.Results;
      Game.WinnerIndex = match.WinnerIndex;
    }
    // Every machine keeps the replay of what the relay confirmed.
    const TReplay replay = online->TakeReplay();
    if (Replays_ && !replay.Inputs.empty()) Replays_->Keep(EncodeReplay(replay), replay.PlayerCount, false);
  }
  Game.CurrentScreen = ended == TMatchEnd::FullTime ? ssResults : Hosting() ? ssMenu : ssWaiting;
  Game.LastInputFrame = 0;
  DXTimer.Interval = TimerIntervalMs;
  IntervalCarry_ = 0;
  if (!note.empty()) OnlineNote_ = note;
  Pads.HoldOverSelect();
}

TWaitingInfo TMainForm::WaitingInfo() const {
  TWaitingInfo info;
  const net::NetClient& client = Online_->Client();
  info.Title = (Online_->As() == net::Role::Spectator ? "Watching the game at " : "Online game at ") + Online_->Where();
  const net::Seats& table = client.Table().Table;
  for (int s = 0; s < 4; ++s) {
    const net::Seat& seat = table[std::size_t(s)];
    TWaitingSeat& shown = info.Seats[std::size_t(s)];
    if (seat.Kind == TSeatKind::Open) continue;
    shown.Who = IsPerson(seat.Kind) ? TWaitingSeat::Person : TWaitingSeat::Computer;
    shown.Away = !seat.Connected;
    for (std::int8_t mine : client.Me().YourSeats)
      if (mine == s) shown.Who = TWaitingSeat::You;
  }
  info.Status = OnlineNote_;
  return info;
}
