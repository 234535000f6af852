#pragma once
// Plays a replay from its start and checks it against what it recorded.
#include "replay/replay.h"

struct TReplayCheck {
  bool HashesMatch = true;
  int FirstBadTick = 0;  // the first tick whose state's hash differs; 0: none
  int HashesChecked = 0;
  bool EndMatches = true;  // the end, census and winner
  TMatch Final;            // the match as the replay left it
};
// Plays `replay` on `floor` with `sizes`, as fast as it can.
TReplayCheck CheckReplay(const TReplay& replay, const SharedSurface& floor, const TSpriteSizes& sizes = {});
