#include "shell/replay_viewer.h"

#include <algorithm>

ReplayViewer::ReplayViewer(TReplay replay, const SharedSurface& floor, const TSpriteSizes& sizes)
    : Replay_(std::move(replay)),
      Start_(StartMatch(Replay_.PlayerCount, Replay_.FunnyMode, TRandom::FromState(Replay_.RandomState), floor,
                        sizes)) {
  Snapshots_.push_back(Start_);
}

TTickInput ReplayViewer::InputFor(const TMatch& match) const {
  const std::size_t index = std::size_t(match.FrameCount - 1);
  return index < Replay_.Inputs.size() ? Replay_.Inputs[index] : TTickInput{};
}

void ReplayViewer::Stepped(const TMatch& match) {
  if (match.Ended != TMatchEnd::None || (match.FrameCount - 1) % SnapshotTicks != 0) return;
  const std::size_t k = std::size_t((match.FrameCount - 1) / SnapshotTicks);
  if (k == Snapshots_.size()) Snapshots_.push_back(match);
}

int ReplayViewer::LastTick() const {
  // A Leave ends the match at its tick; otherwise the time runs out.
  const bool left = !Replay_.Inputs.empty() && Replay_.Inputs.back().Leave;
  return left ? int(Replay_.Inputs.size()) : Start_.EndFrame();
}

void ReplayViewer::Seek(TMatch& match, int ticks) {
  const int target = std::clamp(match.FrameCount + ticks, 2, std::max(2, LastTick()));
  if (target < match.FrameCount) {
    // Back: from the latest snapshot before the target.
    const std::size_t k = std::min(Snapshots_.size() - 1, std::size_t((target - 2) / SnapshotTicks));
    match = Snapshots_[k];
  }
  while (match.FrameCount < target && match.Ended == TMatchEnd::None) {
    StepMatch(match, InputFor(match));
    Stepped(match);
  }
}
