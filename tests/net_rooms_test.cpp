// A public relay's rooms: codes that are not mistaken or guessed, games
// created and joined by code, and every refusal a clear message.
#include <gtest/gtest.h>

#include <set>

#include "assets/catalogue.h"
#include "net/client/net_client.h"
#include "net/relay/relay_rooms.h"

namespace {

const SharedSurface& Floor() {
  static const SharedSurface floor = GameFloor();
  return floor;
}

class Harness : public net::RelayOutput {
 public:
  explicit Harness(net::RoomsOptions options = {}, std::uint64_t seed = 1)
      : Random_(seed), Rooms(Options(std::move(options)), *this, Floor(), [this] { return Random_(); }) {}

  static net::RoomsOptions Options(net::RoomsOptions o) {
    o.Game.GameVersion = "test";
    o.Game.Fingerprint = SimulationFingerprint(Floor(), TSpriteSizes{});
    return o;
  }

  struct Machine {
    std::unique_ptr<net::NetClient> Client;
    bool Open = true;
    std::string Closed;
  };
  // A machine connecting at `path`; its greeting goes at once.
  net::ConnectionId Connect(const std::string& path, net::Role as = net::Role::Player,
                            const std::string& address = "203.0.113.7") {
    const net::ConnectionId id = Next_++;
    net::ClientOptions o;
    o.As = as;
    o.GameVersion = "test";
    o.Fingerprint = SimulationFingerprint(Floor(), TSpriteSizes{});
    if (as == net::Role::Host) o.HostSeats[0].Kind = TSeatKind::Remote;
    Machines[id].Client = std::make_unique<net::NetClient>(o, Floor());
    Rooms.Opened(id, path, address, Now);
    Pump();
    return id;
  }
  void Pump() {
    for (auto& [id, m] : Machines)
      if (m.Open)
        for (auto& bytes : m.Client->TakeOutgoing()) Rooms.Received(id, bytes, Now);
  }
  void Advance(std::uint32_t ms) {
    for (std::uint32_t i = 0; i < ms; i += 10) {
      Now += 10;
      Rooms.Tick(Now);
      Pump();
    }
  }
  void Disconnect(net::ConnectionId id) {
    Machines[id].Open = false;
    Rooms.Closed(id, Now);
  }
  net::NetClient& Of(net::ConnectionId id) { return *Machines[id].Client; }
  std::string RoomOf(net::ConnectionId id) { return Of(id).Me().Room; }

  void Send(net::ConnectionId to, std::vector<std::uint8_t> message) override {
    if (Machines[to].Open) Machines[to].Client->Received(message);
  }
  void Close(net::ConnectionId who, const std::string& reason) override {
    if (!Machines[who].Open) return;
    Machines[who].Open = false;
    Machines[who].Closed = reason;
    Rooms.Closed(who, Now);
  }

  std::map<net::ConnectionId, Machine> Machines;
  std::uint32_t Now = 1000;

 private:
  std::mt19937_64 Random_;

 public:
  net::RelayRooms Rooms;

 private:
  net::ConnectionId Next_ = 1;
};

TEST(RelayRooms, CodesAreDistinctUnmistakableAndHardToGuess) {
  Harness h;
  std::set<std::string> codes;
  for (int i = 0; i < 500; ++i) {
    const net::ConnectionId host = h.Connect("/play/new", net::Role::Host);
    const std::string code = h.RoomOf(host);
    ASSERT_TRUE(net::IsRoomCode(code)) << code;
    for (char c : code) ASSERT_EQ(std::string("0O1IL").find(c), std::string::npos) << code;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 500u);
  EXPECT_EQ(h.Rooms.Games(), 500u);
  // 31 letters and digits in 6 places: almost nine hundred million codes.
  EXPECT_EQ(net::RoomAlphabet.size(), 31u);
  EXPECT_EQ(net::RoomCodeLength, 6u);
}

// Behind a load balancer, a relay hands out only the codes routed to it,
// and still as many different ones.
TEST(RelayRooms, AFleetsRelayMakesOnlyItsOwnCodes) {
  net::RoomsOptions options;
  options.Place = net::Fleet{1, 3};
  Harness h(options);
  std::set<std::string> codes;
  for (int i = 0; i < 200; ++i) {
    const std::string code = h.RoomOf(h.Connect("/play/new", net::Role::Host));
    ASSERT_EQ(net::RelayForCode(code, 3), 1) << code;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 200u);
}

TEST(RelayRooms, JoiningByCodeAndTheRefusalsOfEveryOtherWay) {
  net::RoomsOptions o;
  o.MaxGames = 2;
  o.Game.MaxPeople = 3;
  Harness h(o);
  const net::ConnectionId host = h.Connect("/play/new", net::Role::Host);
  const std::string code = h.RoomOf(host);
  const net::ConnectionId joiner = h.Connect("/play/" + net::NormalRoomCode(code) + "?x=1");
  EXPECT_EQ(h.Of(joiner).Now(), net::NetClient::Phase::Lobby);
  EXPECT_EQ(h.RoomOf(joiner), code);
  std::string lower = code;
  for (char& c : lower) c = char(std::tolower(c));
  const net::ConnectionId third = h.Connect("/play/" + lower);
  EXPECT_EQ(h.Of(third).Now(), net::NetClient::Phase::Lobby) << "codes are read in any case";

  struct Case {
    const char* Name;
    std::string Path;
    const char* Why;
  };
  const Case cases[] = {
      {"a full game", "/play/" + code, "full"},
      {"no such game", "/play/ZZZZZZ", "no game ZZZZZZ"},
      {"no code at all", "/play/", "no game"},
      {"not a place for players", "/index.html", "/play/new"},
  };
  for (const Case& c : cases) {
    const net::ConnectionId id = h.Connect(c.Path);
    EXPECT_FALSE(h.Machines[id].Open) << c.Name;
    EXPECT_EQ(h.Of(id).Now(), net::NetClient::Phase::Refused) << c.Name;
    EXPECT_NE(h.Of(id).RefusedWhy().find(c.Why), std::string::npos) << c.Name << ": " << h.Of(id).RefusedWhy();
  }

  h.Connect("/play/new", net::Role::Host);
  const net::ConnectionId tooMany = h.Connect("/play/new", net::Role::Host);
  EXPECT_NE(h.Of(tooMany).RefusedWhy().find("this relay is full"), std::string::npos);

  // The host leaves: the game ends for all, and its code names no game.
  h.Disconnect(host);
  EXPECT_FALSE(h.Machines[joiner].Open);
  EXPECT_NE(h.Machines[joiner].Closed.find("host"), std::string::npos) << h.Machines[joiner].Closed;
  const net::ConnectionId late = h.Connect("/play/" + code);
  EXPECT_NE(h.Of(late).RefusedWhy().find("no game"), std::string::npos);
}

TEST(RelayRooms, GuessingCodesIsCutShortByAddress) {
  net::RoomsOptions o;
  o.MaxWrongCodes = 5;
  Harness h(o);
  const net::ConnectionId host = h.Connect("/play/new", net::Role::Host);
  const std::string code = h.RoomOf(host);
  for (int i = 0; i < 5; ++i) h.Connect("/play/2222" + std::to_string(22 + i), net::Role::Player, "198.51.100.9");
  // Even the right code is refused from that address for a while...
  const net::ConnectionId guesser = h.Connect("/play/" + code, net::Role::Player, "198.51.100.9");
  EXPECT_NE(h.Of(guesser).RefusedWhy().find("wait a minute"), std::string::npos);
  // ... and not from others, nor from it a minute later.
  EXPECT_EQ(h.Of(h.Connect("/play/" + code)).Now(), net::NetClient::Phase::Lobby);
  h.Advance(61000);
  EXPECT_EQ(h.Of(h.Connect("/play/" + code, net::Role::Player, "198.51.100.9")).Now(), net::NetClient::Phase::Lobby);
}

TEST(RelayRooms, DrainingTakesNoNewGameAndIdleGamesClose) {
  net::RoomsOptions o;
  o.IdleMs = 5000;
  Harness h(o);
  const net::ConnectionId host = h.Connect("/play/new", net::Role::Host);
  const net::ConnectionId joiner = h.Connect("/play/" + h.RoomOf(host));
  h.Of(host).StartMatch(2, false);
  h.Pump();
  h.Rooms.Drain("this relay is shutting down: try again in a minute");
  const net::ConnectionId refused = h.Connect("/play/new", net::Role::Host);
  EXPECT_NE(h.Of(refused).RefusedWhy().find("shutting down"), std::string::npos);
  // The running match plays on; players send their inputs, so it is not idle.
  for (int i = 0; i < 300; ++i) {
    h.Advance(33);
    for (auto id : {host, joiner}) {
      h.Of(id).Tick({});
    }
    h.Pump();
  }
  EXPECT_EQ(h.Rooms.MatchesRunning(), 1u);
  EXPECT_TRUE(h.Machines[joiner].Open);
  // Once nobody speaks for the idle time, the game is closed.
  h.Of(host).EndMatch();
  h.Pump();
  h.Advance(6000);
  EXPECT_EQ(h.Rooms.Games(), 0u);
  EXPECT_NE(h.Machines[joiner].Closed.find("idle"), std::string::npos) << h.Machines[joiner].Closed;
}

}  // namespace
