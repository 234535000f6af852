#pragma once
// A public relay's many games, each behind a short room code. A player
// creates a game by connecting to /play/new (it is that game's host), and
// others join it at /play/CODE. Games are independent: each is a RelayGame,
// and a connection belongs to one game from its first message on.
//
// Limits: a cap on games; a game nobody has spoken in for a while (and
// that plays no match) is closed; joining with a code that names no game
// counts against the address, so that codes are not found by guessing.
// Draining (on SIGTERM) takes no new games and lets the running ones finish.
// Every refusal is one clear message, never a hang.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/relay/relay_fleet.h"
#include "net/relay/relay_game.h"

namespace net {

// Room codes: letters and digits that cannot be mistaken for each other
// (no 0 or O, no 1, I or L).
constexpr std::string_view RoomAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr std::size_t RoomCodeLength = 6;
// Whether `code` could be a room code (any case).
bool IsRoomCode(std::string_view code);
std::string NormalRoomCode(std::string_view code);

struct RoomsOptions {
  int MaxGames = 1000;
  std::uint32_t IdleMs = 10 * 60 * 1000;
  // Codes that name no game, per address, before that address is refused for a minute.
  int MaxWrongCodes = 20;
  RelayOptions Game;  // every game's (Room is set per game)
  // Behind a load balancer: only codes that it routes to this relay.
  Fleet Place;
};

enum class RoomsLog { Created, Started, Ended, Dropped };

class RelayRooms : public RelayOutput {
 public:
  // `random` draws room codes; it must be unpredictable (the relay seeds it
  // from the system's random source).
  RelayRooms(RoomsOptions options, RelayOutput& out, SharedSurface floor, std::function<std::uint64_t()> random);

  // A new connection on `path` ("/play/new", "/play/KX7Q2A") from `address`.
  void Opened(ConnectionId id, const std::string& path, const std::string& address, std::uint32_t nowMs);
  void Received(ConnectionId id, std::span<const std::uint8_t> bytes, std::uint32_t nowMs);
  void Closed(ConnectionId id, std::uint32_t nowMs);
  void Tick(std::uint32_t nowMs);
  std::uint32_t NextTickMs() const;

  // Takes no new game from now on; running ones go on.
  void Drain(const std::string& why);
  bool Draining() const { return !DrainWhy_.empty(); }
  std::size_t Games() const { return Games_.size(); }
  std::size_t MatchesRunning() const;
  // Closes every game (at the end of a drain's grace), telling everyone why.
  void CloseAll(const std::string& why);
  // While draining: closes the games that play no match (in their lobby, or
  // whose match ended), with the drain's reason, so that none starts anew.
  void CloseGamesWithoutMatch();

  // One line per game created, started, ended or dropped.
  std::function<void(RoomsLog, const std::string& room, const std::string& detail)> Log;

  // RelayOutput for the games: passes through, keeping track of closes.
  void Send(ConnectionId to, std::vector<std::uint8_t> message) override;
  void Close(ConnectionId who, const std::string& reason) override;

 private:
  struct Room {
    std::unique_ptr<RelayGame> Game;
    std::uint32_t CreatedMs = 0;
  };
  void Refuse(ConnectionId id, const std::string& reason);
  std::string NewCode();
  void Remove(const std::string& code, const std::string& why);

  RoomsOptions Options_;
  RelayOutput& Out_;
  SharedSurface Floor_;
  std::function<std::uint64_t()> Random_;
  std::map<std::string, Room> Games_;
  // Games removed while one of their own calls may still be running (an
  // output's Close can call straight back into Closed); freed on the next Tick.
  std::vector<std::unique_ptr<RelayGame>> Retired_;
  std::map<ConnectionId, std::string> RoomOf_;
  struct Strikes {
    int Count = 0;
    std::uint32_t SinceMs = 0;
  };
  std::map<std::string, Strikes> WrongCodes_;  // by address
  std::string DrainWhy_;
  std::uint32_t NowMs_ = 0;
};

}  // namespace net
