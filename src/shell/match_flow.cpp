// A match's way through the shell: its start from the menu, its tick input
// and steps with their sounds, and what follows its end.
#include "assets/catalogue.h"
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

void TMainForm::StartMatch() {
  CompleteCatalogue();
  Game.Match = ::StartMatch(Game.PlayerCount, Game.FunnyMode, RandomGenerator, Floor, SpriteSizesOf(ImageList));
  Game.CurrentScreen = ssMatch;
  // This tick's count makes it the match's first, 1.
  Game.FrameCount = 0;
}

void TMainForm::EndMatch() {
  if (!Game.Match) return;
  TTickInput leave;
  leave.Leave = true;
  StepMatchWith(leave);
}

TTickInput TMainForm::ReadTickInput() const {
  TTickInput input;
  for (int n = 1; n <= 4; ++n)
    input.Players[std::size_t(n - 1)] = {DXInput.States(ForwardState(n)), DXInput.States(TurnLeftState(n)),
                                         DXInput.States(TurnRightState(n))};
  return input;
}

TStepEvents TMainForm::StepMatchWith(const TTickInput& input) {
  const TStepEvents events = StepMatch(*Game.Match, input);
  PlaySounds(events);
  if (events.Ended != TMatchEnd::None) FinishMatch(events.Ended);
  return events;
}

void TMainForm::PlaySounds(const TStepEvents& events) {
  for (int i = 0; i < events.SoundCount; ++i) DXWaveList.Play(events.Sounds[std::size_t(i)]);
}

void TMainForm::FinishMatch(TMatchEnd ended) {
  const TMatch& match = *Game.Match;
  if (ended == TMatchEnd::Early) {
    // Cut short: back to the menu, results untouched.
    Game.CurrentScreen = ssMenu;
  } else {
    Game.CurrentScreen = ssResults;
    Game.Results = match.Results;
    Game.WinnerIndex = match.WinnerIndex;
    for (int i = 1; i <= 4; ++i) {
      const TPlayerResult& r = Game.Results[std::size_t(i - 1)];
      if (match.PlayerCount == 1 && r.PixelCount > Game.HighScorePixels) {
        // Space must type into the name, so only Enter confirms it.
        DXInput.SetSlot(isSelect, 0, 0);
        Game.EnteringName = true;
        DXWaveList.Play(sndTada);
        Game.HighScorePixels = r.PixelCount;
      }
    }
  }

  // Clean-up on both paths: the generator goes on from where the match left
  // it, and the floor is clean again.
  RandomGenerator = match.RandomGenerator;
  Game.Match.reset();
  Game.LastInputFrame = 0;
  Pads.HoldOverSelect();
}
