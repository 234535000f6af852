// The netcode over a simulated link with seeded delay, jitter, late arrivals,
// loss and reordering: every machine plays the match the relay confirms,
// its replay is the same to the byte on every machine, and the same match
// played offline from it ends on the same census.
#include <gtest/gtest.h>

#include "assets/catalogue.h"
#include "match/computer_player.h"
#include "net_test_wire.h"
#include "replay/replay_check.h"

namespace {

const SharedSurface& Floor() {
  static const SharedSurface floor = GameFloor();
  return floor;
}

std::uint64_t Fingerprint() { return SimulationFingerprint(Floor(), TSpriteSizes{}); }

net::RelayOptions Relay() {
  net::RelayOptions o;
  o.GameVersion = "test";
  o.Fingerprint = Fingerprint();
  o.NewSeed = [] { return std::uint64_t(0xC0FFEE); };
  // A plain stand-in for a computer player: forward, turning now and then.
  o.Computer = [](const TMatch& m, int seat, TSeatKind) {
    return TPlayerInput{true, (m.FrameCount / 40 + seat) % 3 == 0, false};
  };
  return o;
}

net::ClientOptions Client(net::Role as, int local = 1) {
  net::ClientOptions o;
  o.As = as;
  o.LocalPlayers = local;
  o.GameVersion = "test";
  o.Fingerprint = Fingerprint();
  o.Computer = Relay().Computer;
  if (as == net::Role::Host) o.HostSeats[0].Kind = TSeatKind::Remote;
  return o;
}

// What each machine's players hold: a human-like script of its own, by tick.
TTickInput Script(int machine, const net::RollbackMatch* match) {
  TTickInput in;
  if (!match) return in;
  const int t = match->Current().FrameCount + 7 * machine;
  for (int k = 0; k < 4; ++k)
    in.Players[std::size_t(k)] = {(t / 97 + k) % 5 != 0, (t / 23) % 7 == 1, ((t + 31) / 29) % 6 == 2};
  return in;
}

// Runs until every machine's match has ended, or the clock passes `limitMs`.
void RunToTheEnd(SimulatedGame& game, std::uint32_t limitMs) {
  while (game.Now < limitMs) {
    game.Step(Script);
    bool all = true;
    for (auto& m : game.Machines)
      if (m.Open && !(m.Client->Match() && m.Client->Match()->Ended())) all = false;
    if (all) return;
  }
}

void Settle(SimulatedGame& game, int ms) {
  for (int i = 0; i < ms; ++i) game.Step(Script);
}

struct Shape {
  const char* Name;
  LinkShape Link;
};

class OverALink : public testing::TestWithParam<Shape> {};

TEST_P(OverALink, EveryMachinePlaysTheSameMatchAsOffline) {
  SimulatedGame game(Floor(), Relay());
  const LinkShape local{};  // the host's own machine
  game.Connect(Client(net::Role::Host), Floor(), local, 1);
  game.Connect(Client(net::Role::Player), Floor(), GetParam().Link, 2);
  game.Connect(Client(net::Role::Player), Floor(), GetParam().Link, 3);
  Settle(game, 600);
  for (auto& m : game.Machines) ASSERT_EQ(m.Client->Now(), net::NetClient::Phase::Lobby);
  // The joiners take the free seats, in the order they came.
  EXPECT_EQ(game.Machines[1].Client->Me().YourSeats[0] + game.Machines[2].Client->Me().YourSeats[0], 3);

  game.Machines[0].Client->StartMatch(3, true);
  RunToTheEnd(game, game.Now + 400000);

  std::vector<std::vector<std::uint8_t>> replays;
  for (auto& m : game.Machines) {
    ASSERT_EQ(m.Client->Now(), net::NetClient::Phase::Match) << "no desync";
    ASSERT_TRUE(m.Client->Match() && m.Client->Match()->Ended());
    EXPECT_EQ(m.Client->Match()->Current().Ended, TMatchEnd::FullTime);
    replays.push_back(EncodeReplay(m.Client->Match()->TakeReplay()));
  }
  EXPECT_EQ(replays[1], replays[0]);
  EXPECT_EQ(replays[2], replays[0]);

  // Offline, from the replay: every hash and the census.
  const TReplayRead read = DecodeReplay(replays[0]);
  ASSERT_TRUE(read.Replay) << read.Error;
  const TReplayCheck check = CheckReplay(*read.Replay, Floor());
  EXPECT_TRUE(check.HashesMatch) << "at tick " << check.FirstBadTick;
  EXPECT_TRUE(check.EndMatches);
  EXPECT_EQ(check.HashesChecked, 300);
  for (auto& m : game.Machines)
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(m.Client->Match()->Current().Results[std::size_t(s)], check.Final.Results[std::size_t(s)]);
  // The remote machines predicted, and were corrected.
  if (GetParam().Link.DelayMs > 0) {
    EXPECT_GT(game.Machines[1].Client->Match()->Rollbacks(), 0);
  }
  EXPECT_LE(game.MaxRollback, net::RollbackMatch::MaxAhead);
}

INSTANTIATE_TEST_SUITE_P(
    Links, OverALink,
    testing::Values(Shape{"Instant", {}}, Shape{"Delay75Jitter20Late2", {75, 20, 0.02, 0, true}},
                    Shape{"LossAndReordering", {40, 30, 0.01, 0.05, false}}),
    [](const testing::TestParamInfo<Shape>& info) { return info.param.Name; });

TEST(RelayGame, ALostPlayerIsPlayedByAComputerAndTakesTheSeatBack) {
  SimulatedGame game(Floor(), Relay());
  const LinkShape link{30, 5, 0, 0, true};
  game.Connect(Client(net::Role::Host), Floor(), {}, 1);
  game.Connect(Client(net::Role::Player), Floor(), link, 2);
  Settle(game, 500);
  game.Machines[0].Client->StartMatch(2, false);
  while (!game.Machines[0].Client->Match() || game.Machines[0].Client->Match()->Current().FrameCount < 2000)
    game.Step(Script);

  game.Disconnect(1);
  Settle(game, 200);
  EXPECT_EQ(game.Relay().Table()[1].Kind, TSeatKind::ComputerNormal);
  EXPECT_FALSE(game.Relay().Table()[1].Connected);
  Settle(game, 10000);
  EXPECT_FALSE(game.Machines[0].Client->Match()->Ended()) << "the match goes on";

  // The same player joins again: its seat, the match so far, and on to the end.
  const int again = game.Connect(Client(net::Role::Player), Floor(), link, 4);
  Settle(game, 500);
  EXPECT_EQ(game.Machines[std::size_t(again)].Client->Me().YourSeats[0], 1);
  EXPECT_EQ(game.Relay().Table()[1].Kind, TSeatKind::Remote);
  ASSERT_EQ(game.Machines[std::size_t(again)].Client->Now(), net::NetClient::Phase::Match);
  RunToTheEnd(game, game.Now + 400000);
  auto& host = *game.Machines[0].Client->Match();
  auto& back = *game.Machines[std::size_t(again)].Client->Match();
  ASSERT_TRUE(host.Ended() && back.Ended());
  EXPECT_EQ(EncodeReplay(back.TakeReplay()), EncodeReplay(host.TakeReplay()));
}

// With the options' own computer (the computer player, not the stand-in the
// other tests use): a seat its player left is played by the computer, and
// every machine, predicting it with the same function, keeps the same match
// as the relay, to the byte of the replay; played again offline, each of the
// seat's inputs from then on is what the computer chooses from the match as
// it stood.
TEST(RelayGame, TheComputerPlaysALeftSeatAlikeOnEveryMachine) {
  net::RelayOptions relay = Relay();
  relay.Computer = net::RelayOptions{}.Computer;
  SimulatedGame game(Floor(), relay);
  const auto client = [](net::Role as) {
    net::ClientOptions o = Client(as);
    o.Computer = net::ClientOptions{}.Computer;
    return o;
  };
  const LinkShape link{40, 10, 0.01, 0, true};
  game.Connect(client(net::Role::Host), Floor(), {}, 1);
  game.Connect(client(net::Role::Player), Floor(), link, 2);
  game.Connect(client(net::Role::Player), Floor(), link, 3);
  Settle(game, 500);
  game.Machines[0].Client->StartMatch(3, false);
  while (!game.Relay().Match() || game.Relay().Match()->FrameCount < 1500) game.Step(Script);
  game.Disconnect(1);
  const int left = game.Relay().Match()->FrameCount;
  Settle(game, 200);
  ASSERT_EQ(game.Relay().Table()[1].Kind, TSeatKind::ComputerNormal);
  RunToTheEnd(game, game.Now + 400000);

  auto& host = *game.Machines[0].Client->Match();
  auto& other = *game.Machines[2].Client->Match();
  ASSERT_TRUE(host.Ended() && other.Ended());
  EXPECT_EQ(game.Machines[2].Client->Now(), net::NetClient::Phase::Match) << "no desync";
  const TReplay replay = host.TakeReplay();
  EXPECT_EQ(EncodeReplay(other.TakeReplay()), EncodeReplay(replay));
  EXPECT_GT(other.Rollbacks(), 0) << "the link made it predict";

  TMatch m = StartMatch(replay.PlayerCount, replay.FunnyMode, TRandom::FromState(replay.RandomState), Floor());
  int computers = 0, person = 0, firstOther = 0;
  for (const TTickInput& in : replay.Inputs) {
    const bool chosen = in.Players[1] == ComputerInput(m, 2, TComputerLevel::Normal);
    if (m.FrameCount < left) person += chosen ? 0 : 1;
    // The relay hands the seat over within a tick or two of the loss.
    if (m.FrameCount > left + 2) {
      computers += chosen ? 1 : 0;
      if (!chosen && !firstOther) firstOther = m.FrameCount + 1;
    }
    StepMatch(m, in);
  }
  EXPECT_GT(person, 0) << "a person played the seat before";
  EXPECT_EQ(firstOther, 0) << "the first tick the seat's input was not the computer's";
  EXPECT_GT(computers, 7000);
  EXPECT_GT(replay.Census[1], 10000) << "and the computer painted";
}

TEST(RelayGame, SilenceCountsAsGoneAndASoundBackReturnsTheSeat) {
  SimulatedGame game(Floor(), Relay());
  game.Connect(Client(net::Role::Host), Floor(), {}, 1);
  game.Connect(Client(net::Role::Player), Floor(), {20, 0, 0, 0, true}, 2);
  Settle(game, 300);
  game.Machines[0].Client->StartMatch(2, false);
  Settle(game, 3000);
  // The player's machine goes quiet (its messages are held back), then speaks again.
  game.Machines[1].Up = std::make_unique<Wire>(LinkShape{4000, 0, 0, 0, true}, 9);
  Settle(game, 3600);
  EXPECT_EQ(game.Relay().Table()[1].Kind, TSeatKind::ComputerNormal);
  Settle(game, 2000);
  EXPECT_EQ(game.Relay().Table()[1].Kind, TSeatKind::Remote);
}

// Counts the seat changes the relay sends, to anyone.
class SeatChangeCount : public SimulatedGame {
 public:
  using SimulatedGame::SimulatedGame;
  void Send(net::ConnectionId to, std::vector<std::uint8_t> message) override {
    const auto decoded = net::Decode(message);
    if (decoded && std::holds_alternative<net::SeatChange>(*decoded)) ++Changes;
    SimulatedGame::Send(to, std::move(message));
  }
  int Changes = 0;
};

// Between the host's StartMatch and the match's first tick the joiners say
// nothing, as they wait for that tick: that is no silence, and no seat may
// go to a computer for it, however long the lead before the start.
TEST(RelayGame, SeatsStayWithTheirPlayersAsAMatchStarts) {
  for (const std::uint32_t lead : {10u, 45u}) {
    net::RelayOptions options = Relay();
    options.StartLeadTicks = lead;
    SeatChangeCount game(Floor(), options);
    game.Connect(Client(net::Role::Host), Floor(), {}, 1);
    for (std::uint32_t k = 2; k <= 4; ++k) game.Connect(Client(net::Role::Player), Floor(), {20, 5, 0, 0, true}, k);
    Settle(game, 500);
    game.Machines[0].Client->StartMatch(4, false);
    while (!game.Relay().Match() || game.Relay().Match()->FrameCount < 90) game.Step(Script);
    EXPECT_EQ(game.Changes, 0) << "lead " << lead;
    for (int s = 0; s < 4; ++s) EXPECT_EQ(game.Relay().Table()[std::size_t(s)].Kind, TSeatKind::Remote) << s;
  }
}

TEST(RelayGame, RefusesOtherVersionsAndCutsOffOnlyWhoSendsGarbage) {
  SimulatedGame game(Floor(), Relay());
  game.Connect(Client(net::Role::Host), Floor(), {}, 1);
  net::ClientOptions old = Client(net::Role::Player);
  old.GameVersion = "0.9";
  old.Fingerprint ^= 1;
  const int refused = game.Connect(old, Floor(), {}, 2);
  const int fine = game.Connect(Client(net::Role::Player), Floor(), {}, 3);
  Settle(game, 200);
  EXPECT_EQ(game.Machines[std::size_t(refused)].Client->Now(), net::NetClient::Phase::Refused);
  const std::string why = game.Machines[std::size_t(refused)].Client->RefusedWhy();
  EXPECT_NE(why.find("Smudgeclash test"), std::string::npos) << why;
  EXPECT_NE(why.find("yours is 0.9"), std::string::npos) << why;
  EXPECT_FALSE(game.Machines[std::size_t(refused)].Open);

  game.Machines[0].Client->StartMatch(2, false);
  Settle(game, 1000);
  // Garbage from one machine: it is cut off, the match goes on.
  const int bad = game.Connect(Client(net::Role::Player), Floor(), {}, 5);
  Settle(game, 100);
  game.Relay().Received(game.Machines[std::size_t(bad)].Id, std::vector<std::uint8_t>{0xFF, 1, 2, 3}, game.Now);
  Settle(game, 100);
  EXPECT_FALSE(game.Machines[std::size_t(bad)].Open);
  EXPECT_TRUE(game.Machines[std::size_t(fine)].Open);
  EXPECT_TRUE(game.Relay().InMatch());
  EXPECT_EQ(game.Machines[std::size_t(fine)].Client->Now(), net::NetClient::Phase::Match);
}

TEST(RelayGame, TheHostsEscapeEndsTheMatchForAll) {
  SimulatedGame game(Floor(), Relay());
  game.Connect(Client(net::Role::Host), Floor(), {}, 1);
  game.Connect(Client(net::Role::Player), Floor(), {50, 10, 0, 0, true}, 2);
  Settle(game, 300);
  game.Machines[0].Client->StartMatch(2, false);
  Settle(game, 5000);
  game.Machines[0].Client->EndMatch();
  Settle(game, 1000);
  for (auto& m : game.Machines) {
    ASSERT_TRUE(m.Client->Match() && m.Client->Match()->Ended());
    EXPECT_EQ(m.Client->Match()->Current().Ended, TMatchEnd::Early);
  }
  EXPECT_FALSE(game.Relay().InMatch());
}

TEST(RelayGame, ADesyncStopsTheMatchEverywhere) {
  SimulatedGame game(Floor(), Relay());
  game.Connect(Client(net::Role::Host), Floor(), {}, 1);
  game.Connect(Client(net::Role::Player), Floor(), {20, 0, 0, 0, true}, 2);
  Settle(game, 300);
  game.Machines[0].Client->StartMatch(2, false);
  Settle(game, 2000);
  // One machine's confirmed match goes astray.
  const_cast<TMatch&>(game.Machines[1].Client->Match()->Confirmed()).Players[0].X += 1;
  Settle(game, 1500);
  for (auto& m : game.Machines) {
    EXPECT_EQ(m.Client->Now(), net::NetClient::Phase::Desynced);
    EXPECT_GT(m.Client->DesyncTick(), 0u);
  }
  EXPECT_FALSE(game.Relay().InMatch());
}

}  // namespace

namespace {

TEST(RelayGame, APlayerQuietInTheLobbyKeepsItsSeat) {
  SimulatedGame game(Floor(), Relay());
  game.Connect(Client(net::Role::Host), Floor(), {}, 1);
  game.Connect(Client(net::Role::Player), Floor(), {20, 0, 0, 0, true}, 2);
  Settle(game, 10000);  // between matches nobody sends anything
  EXPECT_EQ(game.Relay().Table()[1].Kind, TSeatKind::Remote);
  EXPECT_TRUE(game.Relay().Table()[1].Connected);
  game.Machines[0].Client->StartMatch(2, false);
  Settle(game, 2000);
  EXPECT_EQ(game.Relay().Table()[1].Kind, TSeatKind::Remote) << "its inputs flow once the match runs";
}

}  // namespace
