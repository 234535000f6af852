#include "replay/replay_recorder.h"

void ReplayRecorder::Begin(const TMatch& match, std::uint64_t fingerprint, const std::array<TSeatKind, 4>& seats,
                           const std::string& recordLine, const std::string& gameVersion) {
  Replay_ = TReplay{};
  Replay_.GameVersion = gameVersion;
  Replay_.Fingerprint = fingerprint;
  Replay_.RandomState = match.RandomGenerator.State();
  Replay_.PlayerCount = match.PlayerCount;
  Replay_.FunnyMode = match.FunnyMode;
  Replay_.Seats = seats;
  for (int i = match.PlayerCount; i < 4; ++i) Replay_.Seats[std::size_t(i)] = TSeatKind::Open;
  Replay_.RecordLine = match.PlayerCount == 1 ? recordLine : std::string();
  Replay_.Inputs.reserve(std::size_t(match.EndFrame()));
  Recording_ = true;
}

void ReplayRecorder::Stepped(const TTickInput& input, const TStepEvents& events, const TMatch& match) {
  if (!Recording_) return;
  // A step that ended on time took no input; every other one did.
  if (events.Ended == TMatchEnd::None || input.Leave) {
    TTickInput kept = input;
    for (int i = match.PlayerCount; i < 4; ++i) kept.Players[std::size_t(i)] = {};
    Replay_.Inputs.push_back(kept);
  }
  if (events.Ended == TMatchEnd::None && match.FrameCount % TReplay::HashInterval == 0)
    Replay_.Hashes.push_back(MatchHash(match));
  if (events.Ended != TMatchEnd::None) {
    Replay_.Ended = match.Ended;
    for (int i = 0; i < 4; ++i) Replay_.Census[std::size_t(i)] = match.Results[std::size_t(i)].PixelCount;
    Replay_.WinnerIndex = match.WinnerIndex;
  }
}

TReplay ReplayRecorder::Finish() {
  Recording_ = false;
  return std::move(Replay_);
}
