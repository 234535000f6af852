// A match's way through the shell: its start from the menu (or from a
// replay), its tick input and steps with their sounds, its recording, and
// what follows its end.
#include "assets/catalogue.h"
#include "base/tick.h"
#include "match/match_drawing.h"
#include "shell/input_bindings.h"
#include "shell/main_form.h"

namespace {

TSpriteSizes SpriteSizesOf(const TDXImageList& images) {
  TSpriteSizes sizes;
  sizes.BrushWidth = images.Width(imgBrush);
  sizes.BrushHeight = images.Height(imgBrush);
  for (int kind = 0; kind < 4; ++kind) {
    sizes.IconWidth[kind] = images.Width(imgThick + kind);
    sizes.IconHeight[kind] = images.Height(imgThick + kind);
  }
  return sizes;
}

}  // namespace

std::uint64_t TMainForm::Fingerprint() {
  if (!Fingerprint_) Fingerprint_ = SimulationFingerprint(Floor, SpriteSizesOf(ImageList));
  return *Fingerprint_;
}

std::array<TSeatKind, 4> TMainForm::SeatKinds() const {
  // A person's seat is remembered by what they played with.
  std::array<TSeatKind, 4> seats = Seats.Seat;
  for (int n = 1; n <= 4; ++n) {
    TSeatKind& kind = seats[std::size_t(n - 1)];
    if (!IsComputer(kind)) kind = Pads.PadOf(n) ? TSeatKind::Controller : TSeatKind::Keyboard;
  }
  return seats;
}

void TMainForm::StartMatch() {
  CompleteCatalogue();
  Game.Match = ::StartMatch(Game.PlayerCount, Game.FunnyMode, RandomGenerator, Floor, SpriteSizesOf(ImageList));
  Game.CurrentScreen = ssMatch;
  // This tick's count makes it the match's first, 1.
  Game.FrameCount = 0;
  Recorder_.Begin(*Game.Match, Fingerprint(), SeatKinds(), Game.HighScoreText, SMUDGECLASH_VERSION);
}

void TMainForm::WatchReplay(TReplay replay, bool quitWhenDone) {
  CompleteCatalogue();
  Recorder_.Finish();  // a match left for the replay is not kept
  Viewer_.emplace(std::move(replay), Floor, SpriteSizesOf(ImageList));
  QuitAfterViewer_ = quitWhenDone;
  Game.PlayerCount = Viewer_->Replay().PlayerCount;
  Game.EnteringName = false;
  Game.Match = Viewer_->StartingMatch();
  Game.CurrentScreen = ssMatch;
  Game.FrameCount = Game.Match->FrameCount;
  DXDraw.FrameSurface.ResyncGround();
  UpdateCaption();
}

void TMainForm::LeaveViewer() {
  const bool quit = QuitAfterViewer_;
  Viewer_.reset();
  Game.Match.reset();
  Game.CurrentScreen = ssMenu;
  Game.LastInputFrame = Game.FrameCount;
  UpdateCaption();
  if (quit) Application.Terminate();
}

void TMainForm::EndMatch() {
  if (!Game.Match) return;
  TTickInput leave;
  leave.Leave = true;
  StepMatchWith(leave);
}

TTickInput TMainForm::ReadTickInput() const {
  if (Viewer_) return Viewer_->InputFor(*Game.Match);
  TTickInput input;
  for (int n = 1; n <= 4; ++n) {
    TPlayerInput& in = input.Players[std::size_t(n - 1)];
    if (const auto level = Seats.Computer(n); level && n <= Game.Match->PlayerCount)
      in = ComputerInput(*Game.Match, n, *level);
    else
      in = {DXInput.States(ForwardState(n)), DXInput.States(TurnLeftState(n)), DXInput.States(TurnRightState(n))};
  }
  return input;
}

TStepEvents TMainForm::StepMatchWith(const TTickInput& input) {
  const TStepEvents events = StepMatch(*Game.Match, input);
  if (Viewer_)
    Viewer_->Stepped(*Game.Match);
  else
    Recorder_.Stepped(input, events, *Game.Match);
  PlaySounds(events);
  if (events.Ended != TMatchEnd::None) FinishMatch(events.Ended);
  return events;
}

void TMainForm::MatchBranch() {
  // Faster than life, the steps before the last are never shown.
  int steps = Viewer_ ? (Viewer_->Paused ? 0 : Viewer_->Speed) : 1;
  for (; steps > 1 && Game.Match; --steps) StepMatchWith(ReadTickInput());
  if (!Game.Match) return;
  // The frame starts on the canvas as the tick finds it: what the match
  // paints in this tick shows from the next frame on.
  DXDraw.FrameSurface.CopyFrom(Game.Match->Canvas);
  if (steps == 1) StepMatchWith(ReadTickInput());
  if (!Game.Match) return;
  DrawMatch(*Game.Match, {ImageList, DXStars}, DXDraw, Viewer_ ? Viewer_->Replay().RecordLine : Game.HighScoreText);
  if (Viewer_ && (Game.Match->FrameCount - 1) / TicksPerSecond != CaptionSecond_) UpdateCaption();
}

void TMainForm::PlaySounds(const TStepEvents& events) {
  for (int i = 0; i < events.SoundCount; ++i) DXWaveList.Play(events.Sounds[std::size_t(i)]);
}

void TMainForm::FinishMatch(TMatchEnd ended) {
  const TMatch& match = *Game.Match;
  bool record = false;
  if (ended == TMatchEnd::Early) {
    // Cut short: back to the menu, results untouched.
    Game.CurrentScreen = ssMenu;
  } else {
    Game.CurrentScreen = ssResults;
    Game.Results = match.Results;
    Game.WinnerIndex = match.WinnerIndex;
    for (int i = 1; i <= 4 && !Viewer_; ++i) {
      const TPlayerResult& r = Game.Results[std::size_t(i - 1)];
      // A computer playing the solo game plays it for show: no record.
      if (match.PlayerCount == 1 && r.PixelCount > Game.HighScorePixels && !Seats.Computer(1)) {
        // Space must type into the name, so only Enter confirms it.
        DXInput.SetSlot(isSelect, 0, 0);
        Game.EnteringName = true;
        DXWaveList.Play(sndTada);
        Game.HighScorePixels = r.PixelCount;
        record = true;
      }
    }
  }

  if (Recorder_.Recording()) {
    const TReplay replay = Recorder_.Finish();
    if (Replays_) Replays_->Keep(EncodeReplay(replay), replay.PlayerCount, record);
  }

  // Clean-up on both paths: the generator goes on from where the match left
  // it (a replay's is its own), and the floor is clean again.
  if (!Viewer_) RandomGenerator = match.RandomGenerator;
  Game.Match.reset();
  Game.LastInputFrame = 0;
  Pads.HoldOverSelect();
  // A replay cut short has no results to end on.
  if (Viewer_ && ended == TMatchEnd::Early) LeaveViewer();
}
