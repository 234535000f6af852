#pragma once
// A match played online on one machine, with rollback. The machine's own
// players' input acts in the very next tick; the others' is predicted as
// what they last held (a computer's is worked out, since it is a function of
// the match). The relay confirms every tick; the confirmed match steps with
// those inputs, and when a confirmed tick differs from what was predicted,
// the current match is restored from the confirmed one and the ticks since
// are played again. At most MaxAhead ticks are predicted: past that, and
// before the match's last tick, the machine waits for the relay.
//
// The confirmed match is what counts: it is recorded as the replay, its hash
// goes to the relay every StateHashEvery ticks, and the match ends only when
// it does, so that every machine shows the same results.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "match/match.h"
#include "net/wire/protocol.h"
#include "replay/replay_recorder.h"

namespace net {

class RollbackMatch {
 public:
  static constexpr int MaxAhead = 8;

  // A match as the relay started it; `mine` are this machine's seats.
  // `computer` works out a computer seat's input (may be empty: then a
  // computer is predicted like a person).
  RollbackMatch(const MatchStart& start, const SharedSurface& floor, std::array<bool, 4> mine,
                std::uint64_t fingerprint, const std::string& gameVersion,
                std::function<TPlayerInput(const TMatch&, int, TSeatKind)> computer = {});

  // The match to show: the current one, predicted past the last confirmed tick.
  TMatch& Current() { return Current_; }
  const TMatch& Current() const { return Current_; }
  const TMatch& Confirmed() const { return Confirmed_; }

  // Whether the next tick may be played now.
  bool CanAdvance() const;
  // Plays the next tick with this machine's players holding `mine` (only its
  // seats count), and the others predicted. The step's events.
  TStepEvents Advance(const TTickInput& mine);
  // This machine's inputs of its last ticks, to send (see net::Input).
  Input RecentInputs() const;

  // What the relay said. Ticks are taken in order, whatever repeats.
  void Confirmed(const Ticks& ticks);
  void SeatChanged(const SeatChange& change);
  // Plays every confirmed tick received so far on the confirmed match, and,
  // when a prediction was wrong, restores the current match from it and
  // plays the predicted ticks again. Returns how many ticks were played
  // again (0: no rollback).
  int Resolve();

  // State hashes of the confirmed match to send, taken out.
  std::vector<StateHash> TakeHashes();
  // Whether the confirmed match has ended (the current one then equals it).
  bool Ended() const { return Confirmed_.Ended != TMatchEnd::None; }
  // The replay of the confirmed match, once it has ended.
  TReplay TakeReplay() { return Recorder_.Finish(); }

  std::uint32_t LastConfirmedTick() const { return std::uint32_t(Confirmed_.FrameCount - 1); }
  int Rollbacks() const { return Rollbacks_; }
  // Counts every time the current match was assigned the confirmed one (a
  // frame drawn from it must then compare its canvas afresh).
  long Restores() const { return Restores_; }
  long RolledBackTicks() const { return RolledBackTicks_; }

 private:
  // The input of tick `tick` as the current match plays it.
  TTickInput Predicted(std::uint32_t tick, const TMatch& before) const;

  std::array<bool, 4> Mine_{};
  Seats Table_{};
  std::function<TPlayerInput(const TMatch&, int, TSeatKind)> Computer_;
  TMatch Confirmed_;
  TMatch Current_;
  // This machine's input by tick, from the first not yet confirmed.
  std::deque<std::uint16_t> MyInputs_;
  std::uint32_t MyFirstTick_ = 1;
  // The inputs the current match was played with, from the first tick not yet confirmed.
  std::deque<std::uint16_t> PlayedWith_;
  // Confirmed inputs received but not yet played, from the first not yet confirmed.
  std::deque<std::uint16_t> Received_;
  TTickInput LastHeld_;  // the last confirmed tick's input
  std::vector<std::pair<std::uint32_t, SeatChange>> SeatChanges_;
  ReplayRecorder Recorder_;
  std::vector<StateHash> Hashes_;
  int Rollbacks_ = 0;
  long Restores_ = 0;
  long RolledBackTicks_ = 0;
};

}  // namespace net
