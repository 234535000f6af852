#include "net/relay/relay_game.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace net {

namespace {

std::string Hex(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

}  // namespace

RelayGame::RelayGame(RelayOptions options, RelayOutput& out, SharedSurface floor)
    : Options_(std::move(options)), Out_(out), Floor_(std::move(floor)) {}

void RelayGame::Opened(ConnectionId id, std::uint32_t nowMs) {
  if (!Started_) {
    Started_ = true;
    StartMs_ = nowMs;
  }
  if (int(Peers_.size()) >= Options_.MaxPeople) {
    Refuse(id, "this game is full (" + std::to_string(Options_.MaxPeople) + " people)");
    return;
  }
  Peers_[id].LastHeardMs = nowMs;
}

void RelayGame::Refuse(ConnectionId id, const std::string& reason) {
  Out_.Send(id, Encode(Refused{reason}));
  Out_.Close(id, reason);
}

void RelayGame::Received(ConnectionId id, std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
  auto it = Peers_.find(id);
  if (it == Peers_.end()) return;
  Peer& peer = it->second;
  const std::optional<Message> message = Decode(bytes, MaxClientMessage);
  if (!message) {
    Drop(id, "a malformed message");
    return;
  }
  peer.LastHeardMs = nowMs;
  if (!peer.Greeted) {
    if (const auto* hello = std::get_if<Hello>(&*message))
      Greet(id, peer, *hello);
    else
      Drop(id, "no greeting");
    return;
  }
  if (peer.Gone) Returned(id, peer);
  if (const auto* input = std::get_if<Input>(&*message)) {
    TakeInput(id, peer, *input, nowMs);
  } else if (const auto* hash = std::get_if<StateHash>(&*message)) {
    CheckHash(id, *hash);
  } else if (const auto* start = std::get_if<StartMatch>(&*message)) {
    if (peer.As == Role::Host && !Match_) StartTheMatch(*start);
  } else if (std::holds_alternative<EndMatch>(*message)) {
    if (peer.As == Role::Host && Match_) EndAsked_ = true;
  } else {
    Drop(id, "a message only the relay sends");
  }
}

void RelayGame::Greet(ConnectionId id, Peer& peer, const Hello& hello) {
  if (hello.Protocol != ProtocolVersion || hello.Fingerprint != Options_.Fingerprint ||
      hello.GameVersion != Options_.GameVersion) {
    Refuse(id, "this game runs Smudgeclash " + Options_.GameVersion + " (simulation " + Hex(Options_.Fingerprint) +
                   "), and yours is " + (hello.GameVersion.empty() ? "?" : hello.GameVersion) + " (simulation " +
                   Hex(hello.Fingerprint) + ")");
    return;
  }
  if (hello.As == Role::Host && Host_) {
    Refuse(id, "this game has a host already");
    return;
  }
  if (hello.As != Role::Host && !Host_) {
    Refuse(id, "this game has no host yet");
    return;
  }
  peer.Greeted = true;
  peer.As = hello.As;
  Welcome welcome;
  welcome.As = hello.As;
  welcome.Room = Options_.Room;
  if (hello.As == Role::Host) {
    Host_ = id;
    peer.Owner = 0;
    Table_ = hello.HostSeats;
    int local = 0;
    for (int s = 0; s < 4; ++s) {
      Table_[std::size_t(s)].Owner = 0;
      Table_[std::size_t(s)].Connected = true;
      if (Table_[std::size_t(s)].Kind == TSeatKind::Remote) {
        SeatPeer_[std::size_t(s)] = id;
        if (local < 4) welcome.YourSeats[std::size_t(local++)] = std::int8_t(s);
      }
    }
  } else if (hello.As == Role::Player) {
    peer.Owner = NextOwner_++;
    // Lowest free seat first; during a match, a seat a person left is free.
    int local = 0;
    for (int s = 0; s < 4 && local < hello.LocalPlayers; ++s) {
      Seat& seat = Table_[std::size_t(s)];
      const bool left = seat.Kind != TSeatKind::Open && !seat.Connected;
      if (seat.Kind != TSeatKind::Open && !left) continue;
      const bool inMatch = Match_ && s < Match_->PlayerCount;
      if (Match_ && !inMatch && left) continue;
      seat = Seat{TSeatKind::Remote, peer.Owner, true};
      SeatPeer_[std::size_t(s)] = id;
      welcome.YourSeats[std::size_t(local++)] = std::int8_t(s);
      if (inMatch) {
        // From the next tick on, its own inputs again.
        Held_[std::size_t(s)] = {};
        Pending_[std::size_t(s)].clear();
        Broadcast(SeatChange{std::uint32_t(Match_->FrameCount), std::uint8_t(s), seat});
      }
    }
    if (local == 0) peer.As = welcome.As = Role::Spectator;
  }
  Out_.Send(id, Encode(welcome));
  SendLobby();
  if (Match_) {
    // The match so far, and the ticks after it as everyone gets them.
    TReplay soFar = ReplayRecorder(Recorder_).Finish();
    Out_.Send(id, Encode(History{MatchStartTick_, EncodeReplay(soFar)}));
  }
}

void RelayGame::Drop(ConnectionId id, const std::string& reason) {
  Out_.Close(id, reason);
  Closed(id, Peers_.count(id) ? Peers_[id].LastHeardMs : 0);
}

void RelayGame::Closed(ConnectionId id, std::uint32_t /*nowMs*/) {
  auto it = Peers_.find(id);
  if (it == Peers_.end()) return;
  Peers_.erase(it);
  if (Host_ == id) {
    Host_.reset();
    // Without its host the game is over for everyone.
    std::vector<ConnectionId> rest;
    for (const auto& [other, _] : Peers_) rest.push_back(other);
    Peers_.clear();
    for (ConnectionId other : rest) Out_.Close(other, "the host left the game");
    Match_.reset();
    if (OnEvent) OnEvent(RelayEvent::HostLeft, "");
    return;
  }
  for (int s = 0; s < 4; ++s)
    if (SeatPeer_[std::size_t(s)] == id) SeatLost(s);
  SendLobby();
}

void RelayGame::SeatLost(int s) {
  SeatPeer_[std::size_t(s)].reset();
  Seat& seat = Table_[std::size_t(s)];
  if (Match_ && s < Match_->PlayerCount) {
    // The match goes on: a computer plays the seat until its person returns.
    seat = Seat{TSeatKind::ComputerNormal, seat.Owner, false};
    Broadcast(SeatChange{std::uint32_t(Match_->FrameCount), std::uint8_t(s), seat});
  } else {
    seat = Seat{};
  }
}

void RelayGame::Returned(ConnectionId id, Peer& peer) {
  peer.Gone = false;
  // Back after a silence: the seats a computer kept for it, unless someone took them.
  for (int s = 0; s < 4; ++s) {
    Seat& seat = Table_[std::size_t(s)];
    if (seat.Owner != peer.Owner || seat.Connected || SeatPeer_[std::size_t(s)] || !IsComputer(seat.Kind)) continue;
    seat = Seat{TSeatKind::Remote, peer.Owner, true};
    SeatPeer_[std::size_t(s)] = id;
    Held_[std::size_t(s)] = {};
    Pending_[std::size_t(s)].clear();
    if (Match_) Broadcast(SeatChange{std::uint32_t(Match_->FrameCount), std::uint8_t(s), seat});
  }
  SendLobby();
}

void RelayGame::TakeInput(ConnectionId id, const Peer& peer, const Input& input, std::uint32_t nowMs) {
  if (!Match_ || input.Bits.empty()) return;
  Peer& p = Peers_[id];
  const std::uint32_t last = input.FirstTick + std::uint32_t(input.Bits.size()) - 1;
  // How early the newest input came: its tick's confirmation time less now.
  const std::int64_t due = std::int64_t(TickMs(MatchStartTick_ + last - 1));
  p.LeadMs = std::int16_t(std::clamp<std::int64_t>(due - std::int64_t(nowMs), -30000, 30000));
  const std::uint32_t open = std::uint32_t(Match_->FrameCount);  // the first tick not yet confirmed
  // Far ahead of the clock is no honest input.
  if (last > open + 120) return;
  for (int s = 0; s < 4; ++s) {
    if (!(input.SeatMask >> s & 1) || SeatPeer_[std::size_t(s)] != id || peer.Gone) continue;
    auto& pending = Pending_[std::size_t(s)];
    for (std::size_t i = 0; i < input.Bits.size(); ++i) {
      const TPlayerInput held = TTickInput::FromBits(input.Bits[i]).Players[std::size_t(s)];
      const std::uint32_t tick = input.FirstTick + std::uint32_t(i);
      if (tick >= open)
        pending.emplace(tick, held);  // a repeat of a tick it sent before changes nothing
      else if (tick == last)
        pending[open] = held;  // too late for its tick: it counts from the first still open
    }
  }
}

void RelayGame::CheckHash(ConnectionId /*id*/, const StateHash& hash) {
  if (!Match_) return;
  const auto mine = Hashes_.find(hash.Tick);
  if (mine == Hashes_.end() || mine->second == hash.Hash) return;
  // Someone plays another match than the relay: it stops everywhere.
  Broadcast(Desync{hash.Tick});
  if (OnEvent) OnEvent(RelayEvent::Desynced, "at tick " + std::to_string(hash.Tick));
  EndTheMatch();
}

void RelayGame::StartTheMatch(const StartMatch& start) {
  const std::uint64_t seed = Options_.NewSeed ? Options_.NewSeed() : 0x5EED;
  TRandom random = TRandom::FromState(seed);
  // Seats in the match that nobody took play as computers.
  for (int s = 0; s < start.Players; ++s)
    if (Table_[std::size_t(s)].Kind == TSeatKind::Open) Table_[std::size_t(s)] = Seat{TSeatKind::ComputerNormal, 0, true};
  Match_ = ::StartMatch(start.Players, start.Funny, random, Floor_);
  MatchStartTick_ = Tick_ + Options_.StartLeadTicks;
  // Silence counts from the start: machines say nothing between matches.
  for (auto& [id, peer] : Peers_) peer.LastHeardMs = TickMs(MatchStartTick_);
  EndAsked_ = false;
  Recent_.clear();
  for (auto& pending : Pending_) pending.clear();
  Held_.fill({});
  Hashes_.clear();
  std::array<TSeatKind, 4> seats{};
  for (int s = 0; s < 4; ++s) seats[std::size_t(s)] = Table_[std::size_t(s)].Kind;
  Recorder_.Begin(*Match_, Options_.Fingerprint, seats, "", Options_.GameVersion);
  Broadcast(MatchStart{MatchStartTick_, Tick_, start.Players, start.Funny, seed, Table_});
  if (OnEvent) OnEvent(RelayEvent::Started, std::to_string(start.Players) + " players");
}

void RelayGame::EndTheMatch() {
  Match_.reset();
  Recorder_.Finish();
  // Seats of people who went away during the match are free again.
  for (int s = 0; s < 4; ++s)
    if (!SeatPeer_[std::size_t(s)] && Table_[std::size_t(s)].Kind == TSeatKind::ComputerNormal &&
        !Table_[std::size_t(s)].Connected)
      Table_[std::size_t(s)] = Seat{};
  SendLobby();
  if (OnEvent) OnEvent(RelayEvent::Ended, "");
}

bool RelayGame::BusySince(std::uint32_t sinceMs) const {
  if (Match_) return true;
  for (const auto& [id, peer] : Peers_)
    if (std::int32_t(peer.LastHeardMs - sinceMs) >= 0) return true;
  return false;
}

std::uint32_t RelayGame::NextTickMs() const { return Started_ ? TickMs(Tick_ + 1) : NoTick; }

void RelayGame::Tick(std::uint32_t nowMs) {
  if (!Started_) return;
  // In a match, whoever has been silent too long is gone (a player sends every
  // tick); its seats go to computers. Between matches the link's own pings
  // tell a machine that is gone.
  for (auto& [id, peer] : Peers_) {
    if (!Match_ || peer.Gone || !peer.Greeted || peer.As == Role::Spectator || id == Host_) continue;
    // Signed: a match about to start counts silence from its first tick, ahead of now.
    if (std::int32_t(nowMs - peer.LastHeardMs) >= std::int32_t(Options_.SilentMs)) {
      peer.Gone = true;
      for (int s = 0; s < 4; ++s)
        if (SeatPeer_[std::size_t(s)] == id) SeatLost(s);
      SendLobby();
    }
  }
  while (std::int32_t(nowMs - TickMs(Tick_ + 1)) >= 0) {
    ++Tick_;
    if (Match_ && Tick_ >= MatchStartTick_) ConfirmTick(nowMs);
  }
}

void RelayGame::ConfirmTick(std::uint32_t /*nowMs*/) {
  TMatch& m = *Match_;
  const std::uint32_t tick = std::uint32_t(m.FrameCount);
  TTickInput input;
  for (int s = 0; s < m.PlayerCount; ++s) {
    const Seat& seat = Table_[std::size_t(s)];
    if (IsComputer(seat.Kind) && Options_.Computer) {
      input.Players[std::size_t(s)] = Options_.Computer(m, s, seat.Kind);
      continue;
    }
    auto& pending = Pending_[std::size_t(s)];
    // The seat's input for this tick, or the last one it sent when it is late.
    for (auto it = pending.begin(); it != pending.end() && it->first <= tick;) {
      Held_[std::size_t(s)] = it->second;
      it = pending.erase(it);
    }
    input.Players[std::size_t(s)] = Held_[std::size_t(s)];
  }
  input.Leave = EndAsked_;
  const TStepEvents events = StepMatch(m, input);
  Recorder_.Stepped(input, events, m);
  if (events.Ended == TMatchEnd::None && m.FrameCount % StateHashEvery == 0) {
    Hashes_[std::uint32_t(m.FrameCount)] = MatchHash(m);
    // Old hashes go: a machine that is that far behind has other troubles.
    while (Hashes_.size() > 64) Hashes_.erase(Hashes_.begin());
  }
  // Each machine hears the last few confirmed ticks, and how early its
  // inputs came.
  Recent_.push_back(input.Bits());
  if (Recent_.size() > RepeatTicks) Recent_.erase(Recent_.begin());
  const std::uint32_t first = tick + 1 - std::uint32_t(Recent_.size());
  for (const auto& [id, peer] : Peers_)
    if (peer.Greeted) Out_.Send(id, Encode(Ticks{first, Recent_, peer.LeadMs}));
  if (events.Ended != TMatchEnd::None) EndTheMatch();
}

void RelayGame::Broadcast(const Message& message) {
  const std::vector<std::uint8_t> bytes = Encode(message);
  for (const auto& [id, peer] : Peers_)
    if (peer.Greeted) Out_.Send(id, bytes);
}

void RelayGame::SendLobby() {
  int spectators = 0;
  for (const auto& [id, peer] : Peers_) spectators += peer.Greeted && peer.As == Role::Spectator;
  Broadcast(Lobby{Table_, std::uint8_t(spectators)});
}

}  // namespace net
