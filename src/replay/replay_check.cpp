#include "replay/replay_check.h"

TReplayCheck CheckReplay(const TReplay& replay, const SharedSurface& floor, const TSpriteSizes& sizes) {
  TReplayCheck check;
  check.Final = StartMatch(replay.PlayerCount, replay.FunnyMode, TRandom::FromState(replay.RandomState), floor, sizes);
  TMatch& m = check.Final;
  std::size_t nextHash = 0;
  std::size_t used = 0;  // inputs the steps took
  // The recorded inputs, then none until the time is up.
  while (m.Ended == TMatchEnd::None) {
    const TTickInput input = used < replay.Inputs.size() ? replay.Inputs[used] : TTickInput{};
    const TStepEvents events = StepMatch(m, input);
    if (events.Ended == TMatchEnd::None || input.Leave) ++used;
    if (events.Ended != TMatchEnd::None || m.FrameCount % TReplay::HashInterval != 0) continue;
    if (nextHash < replay.Hashes.size()) {
      ++check.HashesChecked;
      if (MatchHash(m) != replay.Hashes[nextHash] && check.HashesMatch) {
        check.HashesMatch = false;
        check.FirstBadTick = m.FrameCount;
      }
    }
    ++nextHash;
  }
  if (nextHash != replay.Hashes.size() && check.HashesMatch) {
    // Hashes for ticks the match never reached: it ended elsewhere.
    check.HashesMatch = false;
    check.FirstBadTick = m.FrameCount;
  }
  check.EndMatches = m.Ended == replay.Ended && m.WinnerIndex == replay.WinnerIndex && used == replay.Inputs.size();
  for (int i = 0; i < 4; ++i) check.EndMatches &= m.Results[std::size_t(i)].PixelCount == replay.Census[std::size_t(i)];
  return check;
}
