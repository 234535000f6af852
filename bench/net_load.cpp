// Load on the bare WebSocket server, on 127.0.0.1 only, bounded in count and
// time: N connections send small messages at 30 a second each (as players
// send their inputs), and the server either echoes each message (echo) or,
// like the relay, groups the connections by four and sends each of them one
// message per tick, 30 ticks a second (relay). The server runs in a child
// process of its own, so that its CPU time and memory are its own. The real
// relay program, with its games and their matches, is relay_load's.
//
//   net_load [--mode relay|echo] [--connections N] [--seconds S]
//            [--size BYTES] [--per-tick K] [--pin SERVER_CPU,PLAYERS_CPU]
//
// --per-tick K has the relay send each player K messages per tick, which the
// server sends in one write.
// Reports the messages per second each way, the server's CPU (share of one
// core, from /proc/PID/stat) and memory, the load generator's CPU, and the
// delay added on the way: for echo, the round trip; for relay, from the time
// a tick was due on the server to its arrival at the player.
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "base/tick.h"
#include "net/transport/ws_server.h"
#include "process_figures.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMaxConnections = 16000;
constexpr int kMaxSeconds = 120;
constexpr auto kTick = std::chrono::nanoseconds(1'000'000'000 / TicksPerSecond);
constexpr auto kWarmUp = std::chrono::seconds(2);
constexpr auto kConnectLimit = std::chrono::seconds(60);

enum class Mode { Echo, Relay };

struct Options {
  Mode mode = Mode::Relay;
  int connections = 400;
  int seconds = 10;
  std::size_t size = 16;  // bytes per message a player sends
  int per_tick = 1;        // messages per player per tick (relay)
  int server_cpu = -1;     // pinned to this CPU when >= 0
  int players_cpu = -1;
};

void Pin(int cpu) {
  if (cpu >= 0) PinToCpu(cpu, "net_load");
}

std::uint64_t NowNs() {
  return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

void PutU64(std::uint8_t* out, std::uint64_t value) { std::memcpy(out, &value, 8); }
std::uint64_t GetU64(const std::uint8_t* in) {
  std::uint64_t value;
  std::memcpy(&value, in, 8);
  return value;
}

// --- The server's side (the child process) -----------------------------------

class EchoHandler : public ServerHandler {
 public:
  WsServer* server = nullptr;
  void Opened(net::ConnectionId, const ConnectionInfo&) override {}
  void Received(net::ConnectionId id, std::span<const std::uint8_t> message) override { server->Send(id, message); }
  void Closed(net::ConnectionId) override {}
};

// Like the relay: a game per four connections, each tick a message to each
// player holding the tick's due time and the four players' last inputs.
class RelayHandler : public ServerHandler {
 public:
  WsServer* server = nullptr;
  int per_tick = 1;

  void Opened(net::ConnectionId id, const ConnectionInfo&) override {
    if (games_.empty() || games_.back().size == 4) games_.push_back({});
    Game& game = games_.back();
    seat_[id] = {games_.size() - 1, game.size};
    game.players[game.size++] = id;
    if (next_ == Clock::time_point::max()) next_ = Clock::now() + kTick;
  }
  void Received(net::ConnectionId id, std::span<const std::uint8_t> message) override {
    const auto it = seat_.find(id);
    if (it == seat_.end()) return;
    auto& input = games_[it->second.first].inputs[it->second.second];
    std::copy_n(message.begin(), std::min(message.size(), input.size()), input.begin());
  }
  void Closed(net::ConnectionId id) override { seat_.erase(id); }
  Clock::time_point NextTick() override { return next_; }
  void Tick(Clock::time_point) override {
    std::array<std::uint8_t, 8 + 4 * 8> message{};
    PutU64(message.data(), std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             next_.time_since_epoch()).count()));
    for (const Game& game : games_) {
      for (int p = 0; p < 4; ++p) std::copy_n(game.inputs[p].begin(), 8, message.begin() + 8 + 8 * p);
      for (int p = 0; p < game.size; ++p)
        for (int k = 0; k < per_tick; ++k) server->Send(game.players[p], message);
    }
    next_ += kTick;
  }

 private:
  struct Game {
    std::array<net::ConnectionId, 4> players{};
    std::array<std::array<std::uint8_t, 8>, 4> inputs{};
    int size = 0;
  };
  std::vector<Game> games_;
  std::unordered_map<net::ConnectionId, std::pair<std::size_t, int>> seat_;
  Clock::time_point next_ = Clock::time_point::max();
};

// Serves until the parent closes the pipe; writes the port to `report`.
int RunServer(const Options& options, int report, int until_closed) {
  ServerOptions server_options;
  server_options.address = "127.0.0.1";
  server_options.max_connections = kMaxConnections + 16;
  server_options.max_connections_per_address = kMaxConnections + 16;
  auto serve = [&](auto start, auto port, auto stop) {
    start();
    const std::uint16_t bound = port();
    if (::write(report, &bound, sizeof bound) != sizeof bound) return 1;
    char byte;
    while (::read(until_closed, &byte, 1) > 0) {
    }
    stop();
    return 0;
  };
  EchoHandler echo;
  RelayHandler relay;
  const bool relaying = options.mode == Mode::Relay;
  ServerHandler& handler = relaying ? static_cast<ServerHandler&>(relay) : static_cast<ServerHandler&>(echo);
  WsServer server(handler, {}, server_options);
  echo.server = relay.server = &server;
  relay.per_tick = options.per_tick;
  return serve([&] { server.Start(); }, [&] { return server.Port(); }, [&] { server.Stop(); });
}

// --- The players' side (the parent) -------------------------------------------

struct Player {
  explicit Player(asio::io_context& io) : ws(io) {}
  websocket::stream<tcp::socket> ws;
  beast::flat_buffer in;
  std::array<std::uint8_t, 256> out{};
  bool open = false;
  bool writing = false;
};

class LoadGenerator {
 public:
  LoadGenerator(const Options& options, std::uint16_t port)
      : options_(options), endpoint_(asio::ip::make_address("127.0.0.1"), port), timer_(io_) {
    for (int i = 0; i < options.connections; ++i) players_.push_back(std::make_unique<Player>(io_));
  }

  // Connects everyone, a few hundred at a time; false when that fails.
  bool ConnectAll() {
    for (int i = 0; i < std::min<int>(256, int(players_.size())); ++i) ConnectNext();
    const auto give_up = Clock::now() + kConnectLimit;
    while (opened_ + failed_ < int(players_.size()) && Clock::now() < give_up) io_.run_for(std::chrono::milliseconds(50));
    return opened_ == int(players_.size());
  }

  // Runs the load for `length`, recording delays only after the warm-up.
  void Run(Clock::duration warm_up, Clock::duration length, const std::function<void()>& at_start,
           const std::function<void()>& at_end) {
    for (auto& player : players_) Read(*player);
    const auto start = Clock::now();
    measure_from_ = start + warm_up;
    measure_until_ = measure_from_ + length;
    bool started = false;
    Beat(start);
    while (Clock::now() < measure_until_) {
      io_.run_for(std::chrono::milliseconds(20));
      if (!started && Clock::now() >= measure_from_) {
        started = true;
        at_start();
      }
    }
    at_end();
  }

  std::uint64_t sent = 0, received = 0, skipped = 0;
  std::vector<std::uint32_t> delays_us;

 private:
  void ConnectNext() {
    if (next_to_connect_ >= int(players_.size())) return;
    Player& player = *players_[std::size_t(next_to_connect_++)];
    player.ws.next_layer().async_connect(endpoint_, [this, &player](error_code ec) {
      if (ec) return Failed();
      player.ws.next_layer().set_option(tcp::no_delay(true), ec);
      player.ws.binary(true);
      player.ws.async_handshake("127.0.0.1", "/play", [this, &player](error_code ec) {
        if (ec) return Failed();
        player.open = true;
        ++opened_;
        ConnectNext();
      });
    });
  }
  void Failed() {
    if (++failed_ == 1) std::fprintf(stderr, "net_load: a connection failed\n");
    ConnectNext();
  }

  void Read(Player& player) {
    player.ws.async_read(player.in, [this, &player](error_code ec, std::size_t) {
      if (ec) return;
      const auto data = player.in.cdata();
      const Clock::time_point now = Clock::now();
      if (data.size() >= 8 && now >= measure_from_ && now < measure_until_) {
        ++received;
        const std::uint64_t then = GetU64(static_cast<const std::uint8_t*>(data.data()));
        const std::uint64_t at = NowNs();
        delays_us.push_back(std::uint32_t(at > then ? (at - then) / 1000 : 0));
      }
      player.in.consume(player.in.size());
      Read(player);
    });
  }

  // Every millisecond, the players whose turn it is send: each player once
  // a tick (the game's timer interval), spread evenly.
  void Beat(Clock::time_point at) {
    timer_.expires_at(at);
    timer_.async_wait([this, at](error_code ec) {
      if (ec) return;
      const std::size_t slots = TimerIntervalMs;
      const std::size_t slot = beat_++ % slots;
      const Clock::time_point now = Clock::now();
      const bool counting = now >= measure_from_ && now < measure_until_;
      for (std::size_t i = slot; i < players_.size(); i += slots) {
        Player& player = *players_[i];
        if (player.writing) {
          ++skipped;
          continue;
        }
        PutU64(player.out.data(), NowNs());
        player.writing = true;
        if (counting) ++sent;
        player.ws.async_write(asio::buffer(player.out.data(), options_.size),
                              [&player](error_code, std::size_t) { player.writing = false; });
      }
      Beat(at + std::chrono::milliseconds(1));
    });
  }

  const Options options_;
  asio::io_context io_{1};
  // Keeps run_for running between the phases, when no operation is pending.
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
  tcp::endpoint endpoint_;
  asio::steady_timer timer_;
  std::vector<std::unique_ptr<Player>> players_;
  int next_to_connect_ = 0;
  int opened_ = 0;
  int failed_ = 0;
  std::size_t beat_ = 0;
  Clock::time_point measure_from_ = Clock::time_point::max();
  Clock::time_point measure_until_ = Clock::time_point::max();
};

// --- Measuring -----------------------------------------------------------------

double OwnCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<std::uint32_t>& values, double p) {
  if (values.empty()) return 0;
  const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size())));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
  return values[at] / 1000.0;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--mode" && value) {
      const std::string mode = value;
      if (mode == "relay")
        options.mode = Mode::Relay;
      else if (mode == "echo")
        options.mode = Mode::Echo;
      else
        return false;
    } else if (arg == "--connections" && value) {
      options.connections = std::atoi(value);
    } else if (arg == "--seconds" && value) {
      options.seconds = std::atoi(value);
    } else if (arg == "--size" && value) {
      options.size = std::size_t(std::atoi(value));
    } else if (arg == "--per-tick" && value) {
      options.per_tick = std::atoi(value);
    } else if (arg == "--pin" && value) {  // SERVER_CPU,PLAYERS_CPU
      if (std::sscanf(value, "%d,%d", &options.server_cpu, &options.players_cpu) != 2) return false;
    } else {
      return false;
    }
    ++i;
  }
  return options.connections >= 1 && options.connections <= kMaxConnections && options.seconds >= 1 &&
         options.seconds <= kMaxSeconds && options.size >= 8 && options.size <= 256 && options.per_tick >= 1 &&
         options.per_tick <= 8;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: net_load [--mode relay|echo] [--connections 1..%d] [--seconds 1..%d] [--size 8..256] "
                 "[--per-tick 1..8] [--pin SERVER_CPU,PLAYERS_CPU]\n",
                 kMaxConnections, kMaxSeconds);
    return 2;
  }
  // Both processes hold a socket per connection.
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
  if (rlim_t(options.connections) + 64 > files.rlim_cur) {
    std::fprintf(stderr, "net_load: %d connections need more open files than %llu\n", options.connections,
                 static_cast<unsigned long long>(files.rlim_cur));
    return 2;
  }

  int port_pipe[2], stop_pipe[2];
  if (::pipe(port_pipe) != 0 || ::pipe(stop_pipe) != 0) return 1;
  const pid_t server = ::fork();
  if (server == 0) {
    Pin(options.server_cpu);
    ::close(port_pipe[0]);
    ::close(stop_pipe[1]);
    ::_exit(RunServer(options, port_pipe[1], stop_pipe[0]));
  }
  Pin(options.players_cpu);
  ::close(port_pipe[1]);
  ::close(stop_pipe[0]);
  std::uint16_t port = 0;
  if (::read(port_pipe[0], &port, sizeof port) != sizeof port) {
    std::fprintf(stderr, "net_load: the server did not start\n");
    return 1;
  }
  const long base_kib = StatusKiB(server, "VmRSS:");

  int status = 1;
  {
    LoadGenerator load(options, port);
    if (load.ConnectAll()) {
      const long connected_kib = StatusKiB(server, "VmRSS:");
      double server_cpu = 0, own_cpu = 0;
      const auto length = std::chrono::seconds(options.seconds);
      Clock::time_point began;
      load.Run(
          kWarmUp, length,
          [&] {
            server_cpu = -ProcessCpuSeconds(server);
            own_cpu = -OwnCpuSeconds();
            began = Clock::now();
          },
          [&] {
            server_cpu += ProcessCpuSeconds(server);
            own_cpu += OwnCpuSeconds();
          });
      const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
      const double p50 = Percentile(load.delays_us, 0.50);
      const double p99 = Percentile(load.delays_us, 0.99);
      const double worst = load.delays_us.empty() ? 0 : *std::max_element(load.delays_us.begin(), load.delays_us.end()) / 1000.0;
      const bool relaying = options.mode != Mode::Echo;
      std::string what = relaying ? "relay" : "echo";
      what += ", " + std::to_string(options.connections) + " connections";
      if (relaying)
        what += " (" + std::to_string((options.connections + 3) / 4) + " games of 4, " +
                std::to_string(options.per_tick) + " message(s) per player per tick)";
      std::printf("net_load: %s, %.1f s measured after %lld s of warm-up\n", what.c_str(), seconds,
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kWarmUp).count()));
      std::printf("  players -> server: %.0f messages/s of %zu bytes; server -> players: %.0f messages/s\n",
                  double(load.sent) / seconds, options.size, double(load.received) / seconds);
      const double messages = double(load.sent + load.received);
      std::printf("  server process: %.1f %% of one core, %.2f us per message in or out; resident %.1f MiB "
                  "(%.1f KiB more per connection)\n",
                  100 * server_cpu / seconds, messages > 0 ? 1e6 * server_cpu / messages : 0.0,
                  double(StatusKiB(server, "VmRSS:")) / 1024, double(connected_kib - base_kib) / options.connections);
      std::printf("  load generator: %.1f %% of one core; sends skipped behind a pending write: %llu\n",
                  100 * own_cpu / seconds, static_cast<unsigned long long>(load.skipped));
      std::printf("  %s: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms (%zu samples)\n",
                  relaying ? "delay from a tick's due time to the player" : "round trip",
                  p50, p99, worst,
                  load.delays_us.size());
      status = 0;
    } else {
      std::fprintf(stderr, "net_load: not every connection opened\n");
    }
  }
  ::close(stop_pipe[1]);
  int child = 0;
  ::waitpid(server, &child, 0);
  return status;
}
