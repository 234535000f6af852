#include "net/client/net_client.h"

#include <algorithm>
#include <utility>

#include "base/tick.h"

namespace net {

namespace {

// A machine aims to have its inputs at the relay this long before their
// ticks: enough for the usual jitter, little enough not to predict far.
constexpr double kTargetLeadMs = 50;

}  // namespace

NetClient::NetClient(ClientOptions options, SharedSurface floor)
    : Options_(std::move(options)), Floor_(std::move(floor)) {
  Hello hello;
  hello.GameVersion = Options_.GameVersion;
  hello.Fingerprint = Options_.Fingerprint;
  hello.As = Options_.As;
  hello.LocalPlayers = std::uint8_t(Options_.As == Role::Spectator ? 0 : std::clamp(Options_.LocalPlayers, 1, 4));
  hello.HostSeats = Options_.HostSeats;
  Send(hello);
}

std::vector<std::vector<std::uint8_t>> NetClient::TakeOutgoing() {
  std::vector<std::vector<std::uint8_t>> out;
  out.swap(Outgoing_);
  return out;
}

bool NetClient::Received(std::span<const std::uint8_t> bytes) {
  const std::optional<Message> message = Decode(bytes, MaxRelayMessage);
  if (!message) return false;
  if (const auto* welcome = std::get_if<Welcome>(&*message)) {
    Me_ = *welcome;
    if (Phase_ == Phase::Greeting) Phase_ = Phase::Lobby;
  } else if (const auto* refused = std::get_if<Refused>(&*message)) {
    Phase_ = Phase::Refused;
    Refusal_ = refused->Reason;
  } else if (const auto* lobby = std::get_if<Lobby>(&*message)) {
    Lobby_ = *lobby;
  } else if (const auto* start = std::get_if<MatchStart>(&*message)) {
    Begin(*start);
  } else if (const auto* ticks = std::get_if<Ticks>(&*message)) {
    LeadMs_ = ticks->LeadMs;
    HeardLead_ = true;
    if (Match_) Match_->Confirmed(*ticks);
  } else if (const auto* change = std::get_if<SeatChange>(&*message)) {
    if (Match_) Match_->SeatChanged(*change);
  } else if (const auto* history = std::get_if<History>(&*message)) {
    Rejoin(*history);
  } else if (const auto* desync = std::get_if<Desync>(&*message)) {
    Phase_ = Phase::Desynced;
    DesyncTick_ = desync->Tick;
  } else {
    return false;  // a message only machines send
  }
  return true;
}

void NetClient::Begin(const MatchStart& start) {
  std::array<bool, 4> mine{};
  for (std::int8_t seat : Me_.YourSeats)
    if (seat >= 0 && seat < 4) mine[std::size_t(seat)] = true;
  Match_.emplace(start, Floor_, mine, Options_.Fingerprint, Options_.GameVersion, Options_.Computer);
  Phase_ = Phase::Match;
  Started_ = true;
  Delayed_.clear();
  HeardLead_ = false;
  // Two ticks early, as if the relay's message had come at once; the lead
  // the relay reports then sets the pace.
  StartIn_ = std::max(0, int(start.StartTick) - int(start.SentAt) - 2);
}

void NetClient::Rejoin(const History& history) {
  const TReplayRead read = DecodeReplay(history.Replay);
  if (!read.Replay) return;
  const TReplay& soFar = *read.Replay;
  MatchStart start;
  start.StartTick = history.StartTick;
  start.Players = std::uint8_t(soFar.PlayerCount);
  start.Funny = soFar.FunnyMode;
  start.RandomState = soFar.RandomState;
  // Every person, on whichever machine, sits at the relay's table alike.
  for (int s = 0; s < 4; ++s) {
    const TSeatKind kind = soFar.Seats[std::size_t(s)];
    start.Table[std::size_t(s)].Kind = IsPerson(kind) ? TSeatKind::Remote : kind;
  }
  Begin(start);
  // Who plays each seat now, for the predictions from here on.
  for (int s = 0; s < 4; ++s) Match_->SeatChanged(SeatChange{0, std::uint8_t(s), Lobby_.Table[std::size_t(s)]});
  // The match so far, played at once.
  for (std::size_t first = 0; first < soFar.Inputs.size(); first += 200) {
    Ticks ticks;
    ticks.FirstTick = std::uint32_t(first + 1);
    for (std::size_t t = first; t < soFar.Inputs.size() && t < first + 200; ++t)
      ticks.Inputs.push_back(soFar.Inputs[t].Bits());
    Match_->Confirmed(ticks);
    Match_->Resolve();
  }
  Match_->TakeHashes();  // the relay checked these long ago
}

NetClient::TickResult NetClient::Tick(const TTickInput& local) {
  const int again = Resolve();
  TickResult result = Advance(local);
  result.RolledBack = again;
  return result;
}

int NetClient::Resolve() {
  if (Phase_ != Phase::Match || !Match_) return 0;
  const int again = Match_->Resolve();
  for (const StateHash& hash : Match_->TakeHashes()) Send(hash);
  return again;
}

NetClient::TickResult NetClient::Advance(const TTickInput& local) {
  TickResult result;
  if (Phase_ != Phase::Match || !Match_) return result;
  if (Options_.As == Role::Spectator || !Match_->CanAdvance()) return result;
  if (StartIn_ > 0) {
    --StartIn_;
    return result;
  }
  // This machine's players 1..N play the seats the relay gave them, after
  // the input delay.
  Delayed_.push_back(local);
  TTickInput now;
  if (int(Delayed_.size()) > Options_.InputDelay) {
    now = Delayed_.front();
    Delayed_.erase(Delayed_.begin());
  }
  TTickInput mine;
  for (int k = 0; k < 4; ++k) {
    const int seat = Me_.YourSeats[std::size_t(k)];
    if (seat >= 0 && seat < 4) mine.Players[std::size_t(seat)] = now.Players[std::size_t(k)];
  }
  result.Events = Match_->Advance(mine);
  result.Stepped = true;
  Send(Match_->RecentInputs());
  return result;
}

void NetClient::StartMatch(int players, bool funny) {
  Send(net::StartMatch{std::uint8_t(std::clamp(players, 1, 4)), funny});
}

void NetClient::EndMatch() { Send(net::EndMatch{}); }

double NetClient::NextIntervalMs() const {
  const double tick = TickPeriodMs;
  if (!HeardLead_ || !Match_) return tick;
  // Early inputs: a little slower; late ones: a little faster. Never a jump.
  return tick + std::clamp((double(LeadMs_) - kTargetLeadMs) / 8, -6.0, 6.0);
}

}  // namespace net
