// The standalone relay as its operators and players meet it: the program
// started on a free port of 127.0.0.1, players connecting with the desktop's
// WebSocket client, a game created and joined by its code, a client that
// sends garbage, a full relay, and the drain on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "net/client/net_client.h"
#include "net/relay/relay_rooms.h"
#include "net/transport/ws_client.h"
#include "net_helpers.h"
#include "relay/relay_options.h"

namespace {

using nettest::WaitUntil;

const SharedSurface& Floor() {
  static const SharedSurface floor = GameFloor();
  return floor;
}

// The relay program in a child process, its stdout and stderr read by a
// thread each; killed and reaped at the end of the test if still running.
class RelayProcess {
 public:
  explicit RelayProcess(std::vector<std::string> options) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::close(out[0]);
      ::close(err[0]);
      std::vector<std::string> args = {SMUDGECLASH_RELAY_PROGRAM, "--address", "127.0.0.1", "--port", "0"};
      args.insert(args.end(), options.begin(), options.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_reader_ = std::thread([this, fd = out[0]] { Collect(fd, out_); });
    err_reader_ = std::thread([this, fd = err[0]] { Collect(fd, err_); });
    // "... listening on 127.0.0.1 port N"
    WaitUntil([&] { return Out().find('\n') != std::string::npos || Exited(); });
    const std::string first = Out();
    const std::size_t at = first.rfind("port ");
    if (at != std::string::npos) port_ = std::uint16_t(std::stoi(first.substr(at + 5)));
  }
  ~RelayProcess() {
    if (pid_ > 0 && !Exited()) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (out_reader_.joinable()) out_reader_.join();
    if (err_reader_.joinable()) err_reader_.join();
  }

  std::uint16_t Port() const { return port_; }
  std::string Url(const std::string& path) const { return "ws://127.0.0.1:" + std::to_string(port_) + path; }
  void Signal(int signal) { ::kill(pid_, signal); }
  std::string Out() const {
    std::lock_guard lock(mutex_);
    return out_;
  }
  std::string Err() const {
    std::lock_guard lock(mutex_);
    return err_;
  }
  bool Exited() {
    if (status_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }
  // The exit code once it exits by itself (within the patience), else -1.
  int Wait() {
    WaitUntil([&] { return Exited(); });
    return status_ && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
  }

 private:
  void Collect(int fd, std::string& into) {
    char buffer[1024];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      std::lock_guard lock(mutex_);
      into.append(buffer, std::size_t(n));
    }
    ::close(fd);
  }

  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::optional<int> status_;
  mutable std::mutex mutex_;
  std::string out_, err_;
  std::thread out_reader_, err_reader_;
};

// A desktop's side: the WebSocket client link and the game's NetClient.
struct Machine {
  Machine(const std::string& url, net::Role as) : Socket(ConnectWebSocket(url)) {
    net::ClientOptions o;
    o.As = as;
    o.GameVersion = SMUDGECLASH_VERSION;
    o.Fingerprint = SimulationFingerprint(Floor(), TSpriteSizes{});
    if (as == net::Role::Host) o.HostSeats[0].Kind = TSeatKind::Remote;
    Client = std::make_unique<net::NetClient>(o, Floor());
  }
  // Sends what the client has to say and reads what came.
  void Pump() {
    std::vector<std::uint8_t> message;
    while (Socket->Receive(message)) Client->Received(message);
    if (Socket->Status() == Link::State::Open)
      for (auto& bytes : Client->TakeOutgoing()) Socket->Send(std::move(bytes));
  }
  // Pumps until `done` (or the link closed and nothing is left to read).
  bool PumpUntil(const std::function<bool()>& done) {
    return WaitUntil([&] {
      Pump();
      return done() || Socket->Status() == Link::State::Closed;
    }) && done();
  }
  bool Closed() const { return Socket->Status() == Link::State::Closed; }

  std::unique_ptr<::Link> Socket;
  std::unique_ptr<net::NetClient> Client;
};

// A game created on the relay and joined by its code.
struct Game {
  explicit Game(RelayProcess& relay)
      : Host(relay.Url("/play/new"), net::Role::Host) {
    EXPECT_TRUE(Host.PumpUntil([&] { return !Host.Client->Me().Room.empty(); })) << Host.Socket->CloseReason();
    Code = Host.Client->Me().Room;
    Joiner = std::make_unique<Machine>(relay.Url("/play/" + Code), net::Role::Player);
    EXPECT_TRUE(Joiner->PumpUntil([&] { return Joiner->Client->Now() == net::NetClient::Phase::Lobby; }));
  }
  // Starts a two-player match and waits until both machines play it.
  void StartMatch() {
    Host.Client->StartMatch(2, false);
    EXPECT_TRUE(WaitUntil([&] {
      Host.Pump();
      Joiner->Pump();
      return Host.Client->Match() && Joiner->Client->Match();
    }));
  }
  // A few ticks of both machines, with their inputs going to the relay.
  void Play(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      for (Machine* m : {&Host, Joiner.get()}) {
        m->Pump();
        if (m->Client->Match()) m->Client->Tick({});
        m->Pump();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
  }
  Machine Host;
  std::string Code;
  std::unique_ptr<Machine> Joiner;
};

TEST(RelayProgram, CreatesAGameThatOthersJoinByItsCodeAndServesThePage) {
  RelayProcess relay({});
  ASSERT_NE(relay.Port(), 0) << relay.Err();
  Game game(relay);
  EXPECT_TRUE(net::IsRoomCode(game.Code)) << game.Code;
  EXPECT_EQ(game.Joiner->Client->Me().Room, game.Code);
  // The joiner sits at the host's table, in the next seat.
  EXPECT_TRUE(game.Host.PumpUntil([&] { return game.Host.Client->Table().Table[1].Kind == TSeatKind::Remote; }));
  // A code in lower case names the same game; one that names none says so.
  std::string lower = game.Code;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  Machine again(relay.Url("/play/" + lower), net::Role::Spectator);
  EXPECT_TRUE(again.PumpUntil([&] { return again.Client->Now() == net::NetClient::Phase::Lobby; }));
  Machine lost(relay.Url("/play/ZZZZZZ"), net::Role::Player);
  EXPECT_TRUE(lost.PumpUntil([&] { return lost.Client->Now() == net::NetClient::Phase::Refused; }));
  EXPECT_NE(lost.Client->RefusedWhy().find("no game ZZZZZZ"), std::string::npos) << lost.Client->RefusedWhy();

  nettest::RawSocket page(relay.Port());
  ASSERT_TRUE(page.Write(nettest::Get("/")));
  const auto response = page.ReadResponse();
  EXPECT_EQ(response.status, 200);
  EXPECT_NE(response.body.find("<html"), std::string::npos);

  EXPECT_TRUE(WaitUntil([&] { return relay.Err().find("game " + game.Code + " created") != std::string::npos; }))
      << relay.Err();
}

TEST(RelayProgram, GarbageClosesOnlyItsOwnConnection) {
  RelayProcess relay({});
  ASSERT_NE(relay.Port(), 0) << relay.Err();
  Game game(relay);
  game.StartMatch();
  for (const std::vector<std::uint8_t>& garbage :
       {std::vector<std::uint8_t>{0xFF, 0x00, 0x13}, std::vector<std::uint8_t>(3000, 0xAB)}) {
    auto bad = ConnectWebSocket(relay.Url("/play/" + game.Code));
    ASSERT_TRUE(nettest::WaitForStatus(*bad, Link::State::Open));
    bad->Send(garbage);
    EXPECT_TRUE(nettest::WaitForStatus(*bad, Link::State::Closed));
  }
  // The match goes on for both players.
  const std::uint32_t before = game.Joiner->Client->Match()->Current().FrameCount;
  game.Play(20);
  EXPECT_FALSE(game.Host.Closed());
  EXPECT_FALSE(game.Joiner->Closed());
  EXPECT_GT(game.Joiner->Client->Match()->Current().FrameCount, before);
}

TEST(RelayProgram, AFullRelaySaysSo) {
  RelayProcess relay({"--max-games", "1"});
  ASSERT_NE(relay.Port(), 0) << relay.Err();
  Game game(relay);
  Machine second(relay.Url("/play/new"), net::Role::Host);
  EXPECT_TRUE(second.PumpUntil([&] { return second.Client->Now() == net::NetClient::Phase::Refused; }));
  EXPECT_NE(second.Client->RefusedWhy().find("full"), std::string::npos) << second.Client->RefusedWhy();
  EXPECT_TRUE(WaitUntil([&] { return second.Closed(); }));
  EXPECT_FALSE(game.Host.Closed());
}

// The caps on connections are the operator's: one address's, and the total,
// which says so when it holds fewer games than --max-games.
TEST(RelayProgram, TheConnectionCapsAreTheOperators) {
  RelayProcess relay({"--max-per-address", "2", "--max-games", "3000", "--max-connections", "5000"});
  ASSERT_NE(relay.Port(), 0) << relay.Err();
  EXPECT_TRUE(WaitUntil([&] { return relay.Err().find("--max-connections 5000 holds only 1250") != std::string::npos; }))
      << relay.Err();
  Game game(relay);
  auto third = ConnectWebSocket(relay.Url("/play/" + game.Code));
  EXPECT_TRUE(nettest::WaitForStatus(*third, Link::State::Closed));
  EXPECT_NE(third->CloseReason().find("too many connections from your address"), std::string::npos)
      << third->CloseReason();
  EXPECT_FALSE(game.Joiner->Closed());
}

// SIGTERM: no new game, a game in its lobby closes at once, a running match
// plays on until it ends, and then the relay exits 0.
TEST(RelayProgram, DrainsOnSigtermLettingTheRunningMatchFinish) {
  RelayProcess relay({"--drain-seconds", "120"});
  ASSERT_NE(relay.Port(), 0) << relay.Err();
  Game playing(relay);
  Game waiting(relay);
  playing.StartMatch();
  relay.Signal(SIGTERM);
  EXPECT_TRUE(waiting.Host.PumpUntil([&] { return waiting.Host.Closed(); }));
  EXPECT_NE(waiting.Host.Socket->CloseReason().find("shutting down"), std::string::npos)
      << waiting.Host.Socket->CloseReason();
  Machine refused(relay.Url("/play/new"), net::Role::Host);
  EXPECT_TRUE(refused.PumpUntil([&] { return refused.Client->Now() == net::NetClient::Phase::Refused; }));
  EXPECT_NE(refused.Client->RefusedWhy().find("shutting down"), std::string::npos) << refused.Client->RefusedWhy();

  const std::uint32_t before = playing.Joiner->Client->Match()->Current().FrameCount;
  playing.Play(30);
  EXPECT_FALSE(playing.Joiner->Closed());
  EXPECT_GT(playing.Joiner->Client->Match()->Current().FrameCount, before);
  EXPECT_FALSE(relay.Exited());

  playing.Host.Client->EndMatch();
  playing.Host.Pump();
  EXPECT_EQ(relay.Wait(), 0) << relay.Err();
  EXPECT_TRUE(playing.Joiner->PumpUntil([&] { return playing.Joiner->Closed(); }));
  EXPECT_NE(relay.Err().find("draining"), std::string::npos) << relay.Err();
}

TEST(RelayProgram, AMatchStillRunningAtTheEndOfTheGraceIsClosedInWords) {
  RelayProcess relay({"--drain-seconds", "1"});
  ASSERT_NE(relay.Port(), 0) << relay.Err();
  Game playing(relay);
  playing.StartMatch();
  relay.Signal(SIGTERM);
  EXPECT_TRUE(playing.Joiner->PumpUntil([&] { return playing.Joiner->Closed(); }));
  EXPECT_NE(playing.Joiner->Socket->CloseReason().find("shut down"), std::string::npos)
      << playing.Joiner->Socket->CloseReason();
  EXPECT_EQ(relay.Wait(), 0) << relay.Err();
}

TEST(RelayProgram, OptionsInTheGamesStyle) {
  struct Case {
    std::vector<std::string_view> Args;
    RelayCommandLine::Action What;
    std::string_view Error;  // a part of it
  };
  const Case cases[] = {
      {{}, RelayCommandLine::Action::Run, ""},
      {{"--port", "9000", "--max-games=5", "--log-level", "debug", "--drain-seconds", "0"},
       RelayCommandLine::Action::Run, ""},
      {{"-h"}, RelayCommandLine::Action::Help, ""},
      {{"--version"}, RelayCommandLine::Action::Version, ""},
      {{"--port", "65536"}, RelayCommandLine::Action::Fail, "--port takes a whole number from 0 to 65535"},
      {{"--max-games", "0"}, RelayCommandLine::Action::Fail, "--max-games takes"},
      {{"--log-level", "loud"}, RelayCommandLine::Action::Fail, "not 'loud'"},
      {{"--drain-seconds"}, RelayCommandLine::Action::Fail, "needs a value"},
      {{"--help=yes"}, RelayCommandLine::Action::Fail, "takes no value"},
      {{"--max-connections", "0"}, RelayCommandLine::Action::Fail, "--max-connections takes a whole number from 1"},
      {{"--max-per-address", "many"}, RelayCommandLine::Action::Fail, "not 'many'"},
      {{"--window"}, RelayCommandLine::Action::Fail, "unrecognised option '--window'"},
  };
  for (const Case& c : cases) {
    const RelayCommandLine parsed = ParseRelayCommandLine(c.Args);
    EXPECT_EQ(parsed.What, c.What) << c.Args.size();
    EXPECT_NE(parsed.Error.find(c.Error), std::string::npos) << parsed.Error;
  }
  const RelayCommandLine set = ParseRelayCommandLine(cases[1].Args);
  EXPECT_EQ(set.Port, 9000);
  EXPECT_EQ(set.MaxGames, 5);
  EXPECT_EQ(set.Level, LogLevel::Debug);
  EXPECT_EQ(set.DrainSeconds, 0);
  const RelayCommandLine plain = ParseRelayCommandLine({});
  EXPECT_EQ(plain.Port, 7777);
  EXPECT_EQ(plain.Level, LogLevel::Info);
  EXPECT_EQ(plain.MaxConnections, 10000);
  EXPECT_EQ(plain.MaxPerAddress, 64);
  EXPECT_TRUE(plain.Warnings.empty());

  // The total cap follows --max-games unless given; given, it stays and warns.
  struct Caps {
    std::vector<std::string_view> Args;
    int Connections;
    bool Warns;
  };
  const Caps caps[] = {
      {{"--max-games", "2000"}, 10000, false},
      {{"--max-games", "3000"}, 15000, false},
      {{"--max-games", "3000", "--max-connections", "12000"}, 12000, false},
      {{"--max-games", "3000", "--max-connections", "5000"}, 5000, true},
      {{"--max-connections", "400", "--max-per-address", "8"}, 400, true},
  };
  for (const Caps& c : caps) {
    const RelayCommandLine parsed = ParseRelayCommandLine(c.Args);
    EXPECT_EQ(parsed.What, RelayCommandLine::Action::Run) << parsed.Error;
    EXPECT_EQ(parsed.MaxConnections, c.Connections) << c.Args[1];
    EXPECT_EQ(parsed.Warnings.size(), c.Warns ? 1u : 0u) << c.Args[1];
  }
  EXPECT_EQ(ParseRelayCommandLine(caps[4].Args).MaxPerAddress, 8);
  // Every option is in the usage.
  for (std::string_view name : {"--port", "--address", "--max-games", "--max-connections", "--max-per-address",
                                "--log-level", "--drain-seconds", "--version"})
    EXPECT_NE(RelayUsageText().find(name), std::string::npos) << name;
}

}  // namespace
