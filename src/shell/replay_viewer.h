#pragma once
// Watching a replay: the match played again from its recorded inputs, at
// 1x, 2x, 4x or 8x, paused, or moved 10 seconds back or forward. Going back
// restores a snapshot the viewer keeps every 10 seconds and steps from
// there; the pictures are the match's own, frame for frame.
#include <vector>

#include "match/match.h"
#include "replay/replay.h"

class ReplayViewer {
 public:
  static constexpr int SnapshotTicks = 300;  // 10 seconds
  static constexpr int SeekTicks = 300;

  ReplayViewer(TReplay replay, const SharedSurface& floor, const TSpriteSizes& sizes = {});

  const TReplay& Replay() const { return Replay_; }
  // The match at its start, to step from.
  TMatch StartingMatch() const { return Start_; }
  // The recorded input of the match's next tick; none past the recording.
  TTickInput InputFor(const TMatch& match) const;
  // Keeps a snapshot when the match has just reached one of its ticks.
  void Stepped(const TMatch& match);

  bool Paused = false;
  int Speed = 1;  // steps a tick: 1, 2, 4 or 8
  void Faster() { Speed = Speed < 8 ? Speed * 2 : 8; }
  void Slower() { Speed = Speed > 1 ? Speed / 2 : 1; }

  // Moves `match` by `ticks` (back when negative), never to its start
  // (some tick must have been shown) nor past its last tick before it ends.
  void Seek(TMatch& match, int ticks);

 private:
  // The last tick the replay reaches before its end.
  int LastTick() const;

  TReplay Replay_;
  TMatch Start_;
  std::vector<TMatch> Snapshots_;  // at ticks 1 + 300k
};
