#pragma once
// Records a match as it is played: its start, each step's input, a hash
// every 30 ticks, and its end. Cheap enough to run on every tick: an input
// is a few bytes, a hash reads only the rows painted since the last.
#include <array>
#include <string>

#include "replay/replay.h"

class ReplayRecorder {
 public:
  // Starts recording `match`, which has just started.
  void Begin(const TMatch& match, std::uint64_t fingerprint, const std::array<TSeatKind, 4>& seats,
             const std::string& recordLine, const std::string& gameVersion);
  // After each step: the input it took, and what it did to the match.
  void Stepped(const TTickInput& input, const TStepEvents& events, const TMatch& match);
  bool Recording() const { return Recording_; }
  // The replay of the match once it has ended; recording stops.
  TReplay Finish();

 private:
  TReplay Replay_;
  bool Recording_ = false;
};
