#include "net/relay/relay_rooms.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace net {

bool IsRoomCode(std::string_view code) {
  if (code.size() != RoomCodeLength) return false;
  for (char c : code)
    if (RoomAlphabet.find(char(std::toupper(static_cast<unsigned char>(c)))) == std::string_view::npos) return false;
  return true;
}

std::string NormalRoomCode(std::string_view code) {
  std::string upper(code);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

RelayRooms::RelayRooms(RoomsOptions options, RelayOutput& out, SharedSurface floor,
                       std::function<std::uint64_t()> random)
    : Options_(std::move(options)), Out_(out), Floor_(std::move(floor)), Random_(std::move(random)) {}

std::string RelayRooms::NewCode() {
  for (;;) {
    std::string code;
    std::uint64_t bits = Random_();
    for (std::size_t i = 0; i < RoomCodeLength; ++i) {
      code += RoomAlphabet[bits % RoomAlphabet.size()];
      bits /= RoomAlphabet.size();
    }
    if (!Games_.count(code) && OwnsCode(Options_.Place, code)) return code;
  }
}

void RelayRooms::Refuse(ConnectionId id, const std::string& reason) {
  Out_.Send(id, Encode(Refused{reason}));
  Out_.Close(id, reason);
}

void RelayRooms::Opened(ConnectionId id, const std::string& path, const std::string& address, std::uint32_t nowMs) {
  NowMs_ = nowMs;
  std::string_view rest(path);
  if (const std::size_t query = rest.find('?'); query != std::string_view::npos) rest = rest.substr(0, query);
  if (!rest.starts_with("/play/")) {
    Refuse(id, "this relay takes players at /play/new and /play/CODE");
    return;
  }
  rest.remove_prefix(6);
  if (rest == "new") {
    if (Draining()) {
      Refuse(id, DrainWhy_);
      return;
    }
    if (int(Games_.size()) >= Options_.MaxGames) {
      Refuse(id, "this relay is full (" + std::to_string(Options_.MaxGames) + " games): try again later");
      return;
    }
    const std::string code = NewCode();
    RelayOptions game = Options_.Game;
    game.Room = code;
    Room& room = Games_[code];
    room.Game = std::make_unique<RelayGame>(std::move(game), *this, Floor_);
    room.CreatedMs = nowMs;
    room.Game->OnEvent = [this, code](RelayEvent event, const std::string& detail) {
      if (!Log) return;
      if (event == RelayEvent::Started) Log(RoomsLog::Started, code, detail);
      if (event == RelayEvent::Ended) Log(RoomsLog::Ended, code, detail);
      if (event == RelayEvent::Desynced) Log(RoomsLog::Ended, code, "desync " + detail);
    };
    if (Log) Log(RoomsLog::Created, code, address);
    RoomOf_[id] = code;
    room.Game->Opened(id, nowMs);
    return;
  }
  Strikes& strikes = WrongCodes_[address];
  if (nowMs - strikes.SinceMs > 60000) strikes = Strikes{0, nowMs};
  if (strikes.Count >= Options_.MaxWrongCodes) {
    Refuse(id, "too many codes that name no game from your address: wait a minute");
    return;
  }
  const std::string code = NormalRoomCode(rest);
  auto it = IsRoomCode(code) ? Games_.find(code) : Games_.end();
  if (it == Games_.end()) {
    ++strikes.Count;
    Refuse(id, "there is no game " + std::string(rest.substr(0, 16)) + " on this relay (it may have ended)");
    return;
  }
  RoomOf_[id] = code;
  it->second.Game->Opened(id, nowMs);
}

void RelayRooms::Received(ConnectionId id, std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
  NowMs_ = nowMs;
  const auto at = RoomOf_.find(id);
  if (at == RoomOf_.end()) return;
  const auto room = Games_.find(at->second);
  if (room != Games_.end()) room->second.Game->Received(id, bytes, nowMs);
}

void RelayRooms::Closed(ConnectionId id, std::uint32_t nowMs) {
  NowMs_ = nowMs;
  const auto at = RoomOf_.find(id);
  if (at == RoomOf_.end()) return;
  const std::string code = at->second;
  RoomOf_.erase(at);
  const auto room = Games_.find(code);
  if (room == Games_.end()) return;
  room->second.Game->Closed(id, nowMs);
  // Closed may have come back here and removed the room already.
  const auto still = Games_.find(code);
  // A game without its host is over; one without anyone is gone.
  if (still != Games_.end() && !still->second.Game->HasHost()) Remove(code, "its host left");
}

void RelayRooms::Remove(const std::string& code, const std::string& why) {
  const auto room = Games_.find(code);
  if (room == Games_.end()) return;
  std::vector<ConnectionId> left;
  for (const auto& [id, in] : RoomOf_)
    if (in == code) left.push_back(id);
  for (ConnectionId id : left) {
    RoomOf_.erase(id);
    Out_.Close(id, "the game was closed: " + why);
  }
  Retired_.push_back(std::move(room->second.Game));
  Games_.erase(room);
  if (Log) Log(RoomsLog::Dropped, code, why);
}

void RelayRooms::Tick(std::uint32_t nowMs) {
  NowMs_ = nowMs;
  Retired_.clear();
  std::vector<std::string> idle;
  for (auto& [code, room] : Games_) {
    room.Game->Tick(nowMs);
    const bool old = nowMs - room.CreatedMs >= Options_.IdleMs;
    if (old && !room.Game->BusySince(nowMs - Options_.IdleMs)) idle.push_back(code);
  }
  for (const std::string& code : idle) Remove(code, "it was idle too long");
}

std::uint32_t RelayRooms::NextTickMs() const {
  // The games' ticks, and a look for idle games at least once a second.
  std::uint32_t next = NowMs_ + 1000;
  for (const auto& [code, room] : Games_) {
    const std::uint32_t at = room.Game->NextTickMs();
    if (at != RelayGame::NoTick && std::int32_t(at - next) < 0) next = at;
  }
  return next;
}

void RelayRooms::Drain(const std::string& why) { DrainWhy_ = why; }

std::size_t RelayRooms::MatchesRunning() const {
  return std::size_t(std::count_if(Games_.begin(), Games_.end(), [](const auto& g) { return g.second.Game->InMatch(); }));
}

void RelayRooms::CloseAll(const std::string& why) {
  std::vector<std::string> codes;
  for (const auto& [code, room] : Games_) codes.push_back(code);
  for (const std::string& code : codes) Remove(code, why);
}

void RelayRooms::CloseGamesWithoutMatch() {
  std::vector<std::string> codes;
  for (const auto& [code, room] : Games_)
    if (!room.Game->InMatch()) codes.push_back(code);
  for (const std::string& code : codes) Remove(code, DrainWhy_);
}

void RelayRooms::Send(ConnectionId to, std::vector<std::uint8_t> message) { Out_.Send(to, std::move(message)); }
void RelayRooms::Close(ConnectionId who, const std::string& reason) { Out_.Close(who, reason); }

}  // namespace net
