#include "net/client/rollback_match.h"

#include <algorithm>

namespace net {

RollbackMatch::RollbackMatch(const MatchStart& start, const SharedSurface& floor, std::array<bool, 4> mine,
                             std::uint64_t fingerprint, const std::string& gameVersion,
                             std::function<TPlayerInput(const TMatch&, int, TSeatKind)> computer)
    : Mine_(mine),
      Table_(start.Table),
      Computer_(std::move(computer)),
      Confirmed_(::StartMatch(start.Players, start.Funny, TRandom::FromState(start.RandomState), floor)),
      Current_(Confirmed_) {
  std::array<TSeatKind, 4> seats{};
  for (int s = 0; s < 4; ++s) seats[std::size_t(s)] = Table_[std::size_t(s)].Kind;
  Recorder_.Begin(Confirmed_, fingerprint, seats, "", gameVersion);
}

bool RollbackMatch::CanAdvance() const {
  return Current_.Ended == TMatchEnd::None && Current_.FrameCount < Current_.EndFrame() &&
         Current_.FrameCount - Confirmed_.FrameCount < MaxAhead;
}

TTickInput RollbackMatch::Predicted(std::uint32_t tick, const TMatch& before) const {
  TTickInput in;
  for (int s = 0; s < before.PlayerCount; ++s) {
    TPlayerInput& player = in.Players[std::size_t(s)];
    if (Mine_[std::size_t(s)]) {
      const std::size_t at = tick - MyFirstTick_;
      if (tick >= MyFirstTick_ && at < MyInputs_.size())
        player = TTickInput::FromBits(MyInputs_[at]).Players[std::size_t(s)];
    } else if (IsComputer(Table_[std::size_t(s)].Kind) && Computer_) {
      player = Computer_(before, s, Table_[std::size_t(s)].Kind);
    } else {
      player = LastHeld_.Players[std::size_t(s)];
    }
  }
  return in;
}

TStepEvents RollbackMatch::Advance(const TTickInput& mine) {
  const std::uint32_t tick = std::uint32_t(Current_.FrameCount);
  TTickInput own;
  for (int s = 0; s < 4; ++s)
    if (Mine_[std::size_t(s)]) own.Players[std::size_t(s)] = mine.Players[std::size_t(s)];
  const std::uint16_t bits = own.Bits();
  if (MyInputs_.empty()) MyFirstTick_ = tick;
  // Ticks this machine skipped while the relay ran ahead held nothing new.
  while (MyFirstTick_ + MyInputs_.size() < tick) MyInputs_.push_back(MyInputs_.empty() ? 0 : MyInputs_.back());
  if (MyFirstTick_ + MyInputs_.size() == tick) MyInputs_.push_back(bits);
  const TTickInput input = Predicted(tick, Current_);
  PlayedWith_.push_back(input.Bits());
  return StepMatch(Current_, input);
}

Input RollbackMatch::RecentInputs() const {
  Input out;
  for (int s = 0; s < 4; ++s)
    if (Mine_[std::size_t(s)]) out.SeatMask = std::uint8_t(out.SeatMask | 1 << s);
  const std::size_t n = std::min(MyInputs_.size(), RepeatTicks);
  out.FirstTick = MyFirstTick_ + std::uint32_t(MyInputs_.size() - n);
  out.Bits.assign(MyInputs_.end() - std::ptrdiff_t(n), MyInputs_.end());
  return out;
}

void RollbackMatch::Confirmed(const Ticks& ticks) {
  for (std::size_t i = 0; i < ticks.Inputs.size(); ++i) {
    const std::uint32_t tick = ticks.FirstTick + std::uint32_t(i);
    const std::uint32_t next = std::uint32_t(Confirmed_.FrameCount) + std::uint32_t(Received_.size());
    if (tick == next) Received_.push_back(ticks.Inputs[i]);
  }
}

void RollbackMatch::SeatChanged(const SeatChange& change) { Table_[change.Index] = change.Now; }

int RollbackMatch::Resolve() {
  bool wrong = false;
  while (!Received_.empty() && !Ended()) {
    const std::uint16_t bits = Received_.front();
    Received_.pop_front();
    const TTickInput input = TTickInput::FromBits(bits);
    const TStepEvents events = StepMatch(Confirmed_, input);
    Recorder_.Stepped(input, events, Confirmed_);
    if (events.Ended == TMatchEnd::None && Confirmed_.FrameCount % StateHashEvery == 0)
      Hashes_.push_back({std::uint32_t(Confirmed_.FrameCount), MatchHash(Confirmed_)});
    LastHeld_ = input;
    if (PlayedWith_.empty()) {
      wrong = true;  // the relay is ahead of this machine
    } else {
      wrong |= PlayedWith_.front() != bits;
      PlayedWith_.pop_front();
    }
  }
  // This machine's own inputs older than the repeats it sends are done with.
  while (MyInputs_.size() > RepeatTicks && MyFirstTick_ < std::uint32_t(Confirmed_.FrameCount)) {
    MyInputs_.pop_front();
    ++MyFirstTick_;
  }
  if (Ended()) {
    Current_ = Confirmed_;
    ++Restores_;
    PlayedWith_.clear();
    return 0;
  }
  if (!wrong) return 0;
  // Back to the confirmed match, and the predicted ticks again.
  const std::int32_t reached = std::max(Current_.FrameCount, Confirmed_.FrameCount);
  Current_ = Confirmed_;
  ++Restores_;
  PlayedWith_.clear();
  int again = 0;
  while (Current_.FrameCount < reached && Current_.FrameCount < Current_.EndFrame()) {
    const TTickInput input = Predicted(std::uint32_t(Current_.FrameCount), Current_);
    PlayedWith_.push_back(input.Bits());
    StepMatch(Current_, input);
    ++again;
  }
  ++Rollbacks_;
  RolledBackTicks_ += again;
  return again;
}

std::vector<StateHash> RollbackMatch::TakeHashes() {
  std::vector<StateHash> out;
  out.swap(Hashes_);
  return out;
}

}  // namespace net
