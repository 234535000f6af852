// The real smudgeclash-relay program under many four-player games, on
// 127.0.0.1 only, bounded in count and time. The relay runs in a process of
// its own, pinned to one CPU; this load generator, a thread on epoll for
// each CPU it is given, plays every machine of every game as the game does:
//
// - Hosts arrive at random moments over the ramp and create a game; three
//   players join each by its code; the host starts a four-player match when
//   its lobby is full.
// - Every machine keeps the client's pace (net_client.cpp): it starts the
//   match two ticks early, plays a tick every 33 1/3 ms less or more by the
//   lead the relay reports (aiming at 50 ms), never more than 8 ticks past
//   the last confirmed one, sends its last ticks' input (at most four) with
//   every tick, and a state hash every 15 confirmed ticks.
// - Every confirmed input of a machine's seat is checked against what it
//   sent: the same, or late (the relay went on with an older one). A
//   machine's inputs change every tick, so that a late one shows.
// - The delay is measured from the relay's own tick time: each game's clock
//   is recovered from the leads the relay reports (an input sent at S that
//   came L ms before its tick's time puts that time at S + L or later), so
//   no constant lag of the relay hides in it.
//
// The state hashes go out at their pace and size, but for the tick before
// the one hashed: this generator cannot afford to play 1,500 matches to
// know their hashes, and the relay looks up the tick, finds no hash of its
// own there, and goes on. The four machines of a game send the same value.
//
//   relay_load [--games N] [--ramp S] [--settle S] [--seconds S]
//              [--pin RELAY_CPU,LOAD_CPU[,LOAD_CPU]...] [--relay PATH]
//              [--relay-arg ARG]... [--relay-log FILE] [--seed N]
//
// It measures over the --seconds after the ramp and the settling: the
// relay's CPU (utime + stime), its memory, the messages each way, the added
// delay's percentiles, late inputs, seat changes, closes, and what else ran
// on the relay's CPU. One load thread drives about 400 games on these
// machines (a send on 127.0.0.1 carries the receiver's TCP work too): give
// it a CPU for every 400. The connections come from addresses spread over
// 127.1.0.0/16, 48 to an address, so that the relay runs with its own limit
// per address. Exit status: 0; 1 when the relay did not start or the run saw
// a fault no load explains (an input confirmed that was never sent, a
// desync, a malformed message); 2 for a usage error; 3 when a load thread
// was near a whole core (its own delays are then in the figures).
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "assets/catalogue.h"
#include "base/tick.h"
#include "match/match.h"
#include "net/client/rollback_match.h"
#include "net/wire/protocol.h"
#include "process_figures.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kMs = 1'000'000;  // in ns
constexpr int kMaxGames = 2000;
// Every run ends long before a match does (300 s): the games stay in play.
constexpr int kMaxRunSeconds = 280;
constexpr int kPerAddress = 48;  // under the relay's own 64
// The client's pace (net_client.cpp): the lead it aims at.
constexpr double kTargetLeadMs = 50;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The relay's time of its tick `tick` from its clock's start, as it counts
// it: whole milliseconds.
std::int64_t RelayTickNs(std::uint32_t tick) { return std::int64_t(TicksToMs(tick)) * kMs; }

struct Options {
  int games = 250;
  int ramp = 20;    // seconds over which the hosts arrive
  int settle = 5;   // seconds after the ramp before measuring
  int seconds = 30;  // measured
  int relay_cpu = 0;
  std::vector<int> load_cpus = {1};  // a thread on each
  std::string relay = SMUDGECLASH_RELAY_PROGRAM;
  std::vector<std::string> relay_args;
  std::string relay_log = "/dev/null";
  std::uint32_t seed = 1;
};

void Pin(int cpu) { PinToCpu(cpu, "relay_load"); }

// --- The relay's process -------------------------------------------------------

struct RelayProcess {
  pid_t pid = -1;
  std::uint16_t port = 0;
  int out = -1;  // its stdout, kept open for it
};

// Starts the relay pinned to its CPU, with the limits this process had
// before it raised its own, and reads its port.
std::optional<RelayProcess> StartRelay(const Options& options, const rlimit& files) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  std::vector<std::string> args = {options.relay, "--address", "127.0.0.1", "--port", "0", "--max-games",
                                   std::to_string(options.games), "--drain-seconds", "0"};
  args.insert(args.end(), options.relay_args.begin(), options.relay_args.end());
  RelayProcess relay;
  relay.pid = ::fork();
  if (relay.pid < 0) return std::nullopt;
  if (relay.pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Pin(options.relay_cpu);
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::dup2(out[1], 1);
    const int log = ::open(options.relay_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log >= 0) ::dup2(log, 2);
    ::close(out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  relay.out = out[0];
  // "smudgeclash-relay V listening on 127.0.0.1 port N"
  std::string line;
  char c;
  while (line.find('\n') == std::string::npos && ::read(relay.out, &c, 1) == 1) line += c;
  const std::size_t at = line.rfind("port ");
  if (at == std::string::npos) {
    std::fprintf(stderr, "relay_load: %s did not start (see %s)\n", options.relay.c_str(), options.relay_log.c_str());
    return std::nullopt;
  }
  relay.port = std::uint16_t(std::atoi(line.c_str() + at + 5));
  return relay;
}

void StopRelay(const RelayProcess& relay) {
  ::kill(relay.pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(relay.pid, nullptr, WNOHANG) == relay.pid) return;
    ::usleep(50'000);
  }
  ::kill(relay.pid, SIGKILL);
  ::waitpid(relay.pid, nullptr, 0);
}

double ThreadCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A CPU's time as /proc/stat counts it, in seconds: busy (with whatever
// ran there) and stolen by the machine's host.
struct CpuTimes {
  double busy = 0, steal = 0;
};
CpuTimes CpuTimesOf(int cpu) {
  std::ifstream stat("/proc/stat");
  const std::string name = "cpu" + std::to_string(cpu);
  for (std::string line; std::getline(stat, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first != name) continue;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    fields >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    const double tick = double(::sysconf(_SC_CLK_TCK));
    return {double(user + nice + system + irq + softirq) / tick, double(steal) / tick};
  }
  return {};
}

std::string LoadAverage() {
  std::ifstream load("/proc/loadavg");
  std::string one, five, fifteen;
  load >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// --- WebSocket, a client's side --------------------------------------------------

// A client's frame: binary (or another opcode), masked.
void AppendFrame(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload, std::uint32_t mask,
                 std::uint8_t opcode = 0x2) {
  out.push_back(std::uint8_t(0x80 | opcode));
  if (payload.size() < 126) {
    out.push_back(std::uint8_t(0x80 | payload.size()));
  } else {
    out.push_back(0x80 | 126);
    out.push_back(std::uint8_t(payload.size() >> 8));
    out.push_back(std::uint8_t(payload.size()));
  }
  std::uint8_t key[4];
  std::memcpy(key, &mask, 4);
  out.insert(out.end(), key, key + 4);
  for (std::size_t i = 0; i < payload.size(); ++i) out.push_back(payload[i] ^ key[i & 3]);
}

struct Frame {
  std::uint8_t opcode = 0;
  std::span<const std::uint8_t> payload;
  std::size_t size = 0;  // header and payload
};

// The first whole frame of a server's bytes, if there is one yet; a frame
// that no server sends (masked, fragmented, huge) is an opcode of 0xFF.
std::optional<Frame> NextFrame(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return std::nullopt;
  Frame f;
  f.opcode = bytes[0] & 0x0F;
  if ((bytes[0] & 0x80) == 0 || (bytes[1] & 0x80) != 0) f.opcode = 0xFF;
  std::size_t length = bytes[1] & 0x7F, header = 2;
  if (length == 126) {
    if (bytes.size() < 4) return std::nullopt;
    length = std::size_t(bytes[2]) << 8 | bytes[3];
    header = 4;
  } else if (length == 127) {
    f.opcode = 0xFF;
    f.size = bytes.size();
    return f;
  }
  if (bytes.size() < header + length) return std::nullopt;
  f.payload = bytes.subspan(header, length);
  f.size = header + length;
  return f;
}

// --- The machines ----------------------------------------------------------------

struct Player {
  enum class State { Waiting, Connecting, Upgrading, Open, Closed };
  State Is = State::Waiting;
  int Fd = -1;
  int Game = 0;
  int Index = 0;  // 0 is the host
  std::vector<std::uint8_t> In;   // bytes not yet taken
  std::vector<std::uint8_t> Out;  // bytes the socket did not take yet
  int Seat = -1;
  // The match as this machine plays it (see net_client.cpp, rollback_match.cpp).
  bool InMatch = false;
  std::uint32_t StartTick = 0;  // the relay's tick of match tick 1
  int StartIn = 0;              // ticks to wait before the first
  bool HeardLead = false;
  std::int16_t LeadMs = 0;
  double NextTickNs = 0;
  std::uint32_t Current = 1;        // the next tick it plays
  std::uint32_t ConfirmedNext = 1;  // the first tick not yet confirmed
  std::deque<std::uint8_t> Mine;    // its seat's input by tick, from MineFirst
  std::uint32_t MineFirst = 1;
  std::vector<std::uint32_t> HashesDue;
  // Its last input messages, for the leads the relay reports (MaxAhead and
  // the repeats need no more), and the newest of its ticks the relay
  // confirmed as it sent them: the relay had read the message that first
  // carried that tick.
  struct Sent {
    std::int64_t AtNs = 0;
    std::uint32_t Newest = 0;
  };
  std::array<Sent, 16> LastSent{};
  std::uint32_t InputsSent = 0;
  std::uint32_t LastOnTime = 0;
};

struct Game {
  std::string Room;
  bool Asked = false;  // the host asked for the match
  bool Started = false;
  // Its relay clock's start, in this process's clock: the most any lead
  // says it is at least, and the least any arrival says it is at most.
  std::int64_t ClockAtLeast = std::numeric_limits<std::int64_t>::min();
  std::int64_t ClockAtMost = std::numeric_limits<std::int64_t>::max();
  // Arrivals of confirmed ticks in the window, less their relay tick's time
  // from the clock's start, in µs from `Base`.
  std::int64_t Base = 0;
  std::vector<std::int32_t> Arrivals;
};

// Each seat's input at each tick: always forward, the turn changing every
// tick (of four kinds), so that a confirmed input that is not the one sent
// for its tick cannot pass for it unless four or more ticks old.
std::uint8_t InputOf(int game, int seat, std::uint32_t tick) {
  return std::uint8_t(1 + 2 * ((tick + std::uint32_t(game) + std::uint32_t(seat)) & 3));
}

struct Counts {
  Counts& operator+=(const Counts& o) {
    sent += o.sent, received += o.received, confirmed += o.confirmed, late += o.late, late_in_run += o.late_in_run;
    wrong += o.wrong, seat_changes += o.seat_changes, seat_changes_in_window += o.seat_changes_in_window;
    closes += o.closes, refused += o.refused, desyncs += o.desyncs, failed += o.failed, malformed += o.malformed;
    matches += o.matches;
    return *this;
  }
  std::uint64_t sent = 0, received = 0;    // messages in the window
  std::uint64_t confirmed = 0, late = 0;   // own seats' confirmed ticks in the window
  std::uint64_t late_in_run = 0;
  std::uint64_t wrong = 0;                 // confirmed inputs never sent, in the whole run
  std::uint64_t seat_changes = 0, seat_changes_in_window = 0;
  std::uint64_t closes = 0, refused = 0, desyncs = 0, failed = 0, malformed = 0;
  std::uint64_t matches = 0;
};

// The machines of games [first, first + count), on one thread.
class LoadGenerator {
 public:
  LoadGenerator(const Options& options, std::uint16_t port, std::int64_t startNs, int first, int count)
      : options_(options), port_(port), first_(first), random_(options.seed + std::uint32_t(first)) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    games_.resize(std::size_t(count));
    players_.resize(std::size_t(count) * 4);
    std::uniform_int_distribution<std::int64_t> arrival(0, std::int64_t(options.ramp) * 1000 * kMs - 1);
    for (std::size_t p = 0; p < players_.size(); ++p) {
      players_[p].Game = int(p / 4);
      players_[p].Index = int(p % 4);
    }
    for (int g = 0; g < count; ++g) Wake(std::size_t(4 * g), startNs + arrival(random_));
    windowFrom_ = startNs + std::int64_t(options.ramp + options.settle) * 1000 * kMs;
    windowUntil_ = windowFrom_ + std::int64_t(options.seconds) * 1000 * kMs;
  }
  LoadGenerator(const LoadGenerator&) = delete;
  LoadGenerator& operator=(const LoadGenerator&) = delete;
  ~LoadGenerator() {
    for (Player& p : players_)
      if (p.Fd >= 0) ::close(p.Fd);
    if (epoll_ >= 0) ::close(epoll_);
  }

  // Plays every machine until `untilNs`.
  void Run(std::int64_t untilNs) {
    std::array<epoll_event, 1024> events;
    for (std::int64_t now = NowNs(); now < untilNs; now = NowNs()) {
      int timeout = 20;
      if (!timers_.empty()) timeout = int(std::clamp<std::int64_t>((timers_.top().first - now + kMs - 1) / kMs, 0, 20));
      const int n = ::epoll_wait(epoll_, events.data(), int(events.size()), timeout);
      for (int i = 0; i < n; ++i) Ready(players_[events[std::size_t(i)].data.u32], events[std::size_t(i)].events);
      now = NowNs();
      while (!timers_.empty() && timers_.top().first <= now) {
        const auto [due, who] = timers_.top();
        timers_.pop();
        if (InWindow(now)) timerLateUs.push_back(std::uint32_t((now - due) / 1000));
        Fire(players_[who], now);
      }
    }
  }

  // Plays to the window's end, taking this thread's CPU time over the window.
  void Measure() {
    Run(windowFrom_);
    cpuSeconds = -ThreadCpuSeconds();
    Run(windowUntil_);
    cpuSeconds += ThreadCpuSeconds();
  }

  Counts counts;
  double cpuSeconds = 0;
  std::vector<std::uint32_t> timerLateUs;
  const std::vector<Game>& Games() const { return games_; }

 private:
  bool InWindow(std::int64_t now) const { return now >= windowFrom_ && now < windowUntil_; }
  void Wake(std::size_t who, std::int64_t at) { timers_.emplace(at, who); }

  // --- Connections
  void Connect(Player& p) {
    const std::size_t who = std::size_t(&p - players_.data());
    p.Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(p.Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // 48 connections to an address of 127.1.0.0/16 (whole games together).
    const std::uint32_t a = std::uint32_t((first_ + p.Game) * 4 + p.Index) / kPerAddress;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F010000u | (a / 250) << 8 | (1 + a % 250));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(p.Fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (::connect(p.Fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
      Fail(p, "connect");
      return;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.u32 = std::uint32_t(who);
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, p.Fd, &event);
    p.Is = Player::State::Connecting;
  }

  void Fail(Player& p, const char* what) {
    if (counts.failed++ < 5) std::fprintf(stderr, "relay_load: a connection failed (%s: %s)\n", what, std::strerror(errno));
    Shut(p);
  }

  void Shut(Player& p) {
    if (p.Fd >= 0) ::close(p.Fd);
    p.Fd = -1;
    p.Is = Player::State::Closed;
    p.InMatch = false;
  }

  void Ready(Player& p, std::uint32_t events) {
    if (p.Is == Player::State::Connecting && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
      int error = 0;
      socklen_t size = sizeof error;
      ::getsockopt(p.Fd, SOL_SOCKET, SO_ERROR, &error, &size);
      if (error != 0) {
        errno = error;
        Fail(p, "connect");
        return;
      }
      p.Is = Player::State::Upgrading;
      const std::string path = p.Index == 0 ? "/play/new" : "/play/" + games_[std::size_t(p.Game)].Room;
      const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                                  "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
      Write(p, {reinterpret_cast<const std::uint8_t*>(request.data()), request.size()});
      return;
    }
    if (events & EPOLLOUT) Write(p, {});
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP)) Read(p);
  }

  // Sends `bytes` after what waits, as much as the socket takes.
  void Write(Player& p, std::span<const std::uint8_t> bytes) {
    if (p.Fd < 0) return;
    if (!p.Out.empty()) {
      p.Out.insert(p.Out.end(), bytes.begin(), bytes.end());
      bytes = p.Out;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(p.Fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        Closed(p);
        return;
      }
      done += std::size_t(n);
    }
    if (p.Out.empty())
      p.Out.assign(bytes.begin() + std::ptrdiff_t(done), bytes.end());
    else
      p.Out.erase(p.Out.begin(), p.Out.begin() + std::ptrdiff_t(done));
  }

  void Send(Player& p, const net::Message& message, std::int64_t now) {
    if (p.Is != Player::State::Open) return;
    const std::vector<std::uint8_t> bytes = net::Encode(message);
    frame_.clear();
    mask_ = mask_ * 1664525u + 1013904223u;
    AppendFrame(frame_, bytes, mask_);
    Write(p, frame_);
    if (InWindow(now)) ++counts.sent;
  }

  void Closed(Player& p) {
    if (p.Is == Player::State::Open) ++counts.closes;
    Shut(p);
  }

  void Read(Player& p) {
    std::uint8_t buffer[16384];
    for (;;) {
      if (p.Fd < 0) return;
      const ssize_t n = ::read(p.Fd, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        if (p.Is == Player::State::Upgrading) Fail(p, "upgrade");
        Closed(p);
        return;
      }
      if (n < 0) return;
      const bool drained = std::size_t(n) < sizeof buffer;  // edge-triggered: a new edge comes with more
      const std::int64_t now = NowNs();
      p.In.insert(p.In.end(), buffer, buffer + n);
      if (p.Is == Player::State::Upgrading && !Upgraded(p)) return;
      std::size_t used = 0;
      while (p.Is == Player::State::Open) {
        const auto frame = NextFrame(std::span(p.In).subspan(used));
        if (!frame) break;
        used += frame->size;
        Take(p, *frame, now);
      }
      if (p.Fd >= 0) p.In.erase(p.In.begin(), p.In.begin() + std::ptrdiff_t(std::min(used, p.In.size())));
      if (drained) return;
    }
  }

  // The server's answer to the upgrade, once it is all here.
  bool Upgraded(Player& p) {
    const std::string_view text(reinterpret_cast<const char*>(p.In.data()), p.In.size());
    const std::size_t end = text.find("\r\n\r\n");
    if (end == std::string_view::npos) return false;
    if (!text.starts_with("HTTP/1.1 101")) {
      errno = 0;
      Fail(p, std::string(text.substr(0, text.find('\r'))).c_str());
      return false;
    }
    p.In.erase(p.In.begin(), p.In.begin() + std::ptrdiff_t(end + 4));
    p.Is = Player::State::Open;
    net::Hello hello;
    hello.GameVersion = SMUDGECLASH_VERSION;
    hello.Fingerprint = fingerprint_;
    hello.As = p.Index == 0 ? net::Role::Host : net::Role::Player;
    if (p.Index == 0) hello.HostSeats[0].Kind = TSeatKind::Remote;
    Send(p, hello, 0);
    return true;
  }

  void Take(Player& p, const Frame& frame, std::int64_t now) {
    if (frame.opcode == 0x9) {  // a ping: its pong
      frame_.clear();
      AppendFrame(frame_, frame.payload, mask_, 0xA);
      Write(p, frame_);
      return;
    }
    if (frame.opcode == 0x8) {
      Closed(p);
      return;
    }
    const auto message = frame.opcode == 0x2 ? net::Decode(frame.payload) : std::nullopt;
    if (!message) {
      ++counts.malformed;
      Closed(p);
      return;
    }
    if (InWindow(now)) ++counts.received;
    Game& game = games_[std::size_t(p.Game)];
    if (const auto* ticks = std::get_if<net::Ticks>(&*message)) {
      Confirmed(p, game, *ticks, now);
    } else if (const auto* welcome = std::get_if<net::Welcome>(&*message)) {
      p.Seat = welcome->YourSeats[0];
      if (p.Index == 0) {
        game.Room = welcome->Room;
        // The others come a moment after the host has the code.
        std::uniform_int_distribution<std::int64_t> soon(50 * kMs, 500 * kMs);
        for (std::size_t k = 1; k < 4; ++k) Wake(std::size_t(4 * p.Game) + k, now + soon(random_));
      }
    } else if (const auto* lobby = std::get_if<net::Lobby>(&*message)) {
      const bool full = std::all_of(lobby->Table.begin(), lobby->Table.end(),
                                    [](const net::Seat& s) { return s.Kind == TSeatKind::Remote; });
      if (p.Index == 0 && full && !game.Asked) {
        game.Asked = true;
        Send(p, net::StartMatch{4, false}, now);
      }
    } else if (const auto* start = std::get_if<net::MatchStart>(&*message)) {
      Begin(p, *start, now);
      if (p.Index == 0 && !game.Started) {
        game.Started = true;
        ++counts.matches;
      }
    } else if (std::holds_alternative<net::SeatChange>(*message)) {
      ++counts.seat_changes;
      if (InWindow(now)) ++counts.seat_changes_in_window;
    } else if (const auto* refused = std::get_if<net::Refused>(&*message)) {
      if (counts.refused++ < 5) std::fprintf(stderr, "relay_load: refused: %s\n", refused->Reason.c_str());
    } else if (std::holds_alternative<net::Desync>(*message)) {
      ++counts.desyncs;
    }
  }

  // --- A machine's match
  void Begin(Player& p, const net::MatchStart& start, std::int64_t now) {
    if (p.Seat < 0) return;  // only watching
    p.InMatch = true;
    p.StartTick = start.StartTick;
    p.StartIn = std::max(0, int(start.StartTick) - int(start.SentAt) - 2);
    p.HeardLead = false;
    p.Current = p.ConfirmedNext = p.MineFirst = 1;
    p.Mine.clear();
    // The machine's own tick runs on at its own phase.
    std::uniform_real_distribution<double> phase(0, TickPeriodMs * kMs);
    p.NextTickNs = double(now) + phase(random_);
    Wake(std::size_t(&p - players_.data()), std::int64_t(p.NextTickNs));
  }

  void Confirmed(Player& p, Game& game, const net::Ticks& ticks, std::int64_t now) {
    if (!p.InMatch || ticks.Inputs.empty()) return;
    p.LeadMs = ticks.LeadMs;
    p.HeardLead = true;
    const bool counting = InWindow(now);
    for (std::size_t i = 0; i < ticks.Inputs.size(); ++i) {
      const std::uint32_t tick = ticks.FirstTick + std::uint32_t(i);
      if (tick != p.ConfirmedNext) continue;
      const std::uint16_t all = ticks.Inputs[i];
      const std::uint8_t bits = std::uint8_t(all >> (3 * p.Seat) & 7);
      const bool played = tick >= p.MineFirst && tick - p.MineFirst < p.Mine.size();
      if (bits != 0 && bits % 2 == 0) ++counts.wrong;  // this seat never stops
      if (all >> 12) ++counts.wrong;                   // nobody asked to leave
      const bool late = !played || p.Mine[tick - p.MineFirst] != bits;
      if (!late) p.LastOnTime = tick;
      counts.late_in_run += late;
      if (counting) {
        ++counts.confirmed;
        counts.late += late;
      }
      if (++p.ConfirmedNext % net::StateHashEvery == 0) p.HashesDue.push_back(p.ConfirmedNext);
    }
    const std::uint32_t newest = ticks.FirstTick + std::uint32_t(ticks.Inputs.size()) - 1;
    const std::int64_t tickNs = RelayTickNs(p.StartTick + newest - 1);
    // This arrival says the clock started at most here ...
    game.ClockAtMost = std::min(game.ClockAtMost, now - tickNs);
    // ... and the lead at least here: the relay read the input it speaks of
    // no earlier than it was sent, and counts whole ms. Which input that was
    // is not said, but it is one read by now, so no older than the one that
    // first carried LastOnTime: the least of what those since would say holds
    // for any of them.
    if (const auto atLeast = LeadBound(p, ticks.LeadMs)) game.ClockAtLeast = std::max(game.ClockAtLeast, *atLeast);
    if (counting) {
      if (game.Arrivals.empty()) game.Base = now - tickNs;
      game.Arrivals.push_back(std::int32_t((now - tickNs - game.Base) / 1000));
    }
  }

  std::optional<std::int64_t> LeadBound(const Player& p, std::int16_t leadMs) const {
    if (p.LastOnTime == 0 || leadMs <= -30000 || leadMs >= 30000) return std::nullopt;
    std::int64_t atLeast = std::numeric_limits<std::int64_t>::max();
    bool reachesBack = false;
    for (const Player::Sent& sent : p.LastSent) {
      if (sent.Newest == 0) continue;
      reachesBack |= sent.Newest <= p.LastOnTime;
      if (sent.Newest >= p.LastOnTime)
        atLeast = std::min(atLeast, sent.AtNs + leadMs * kMs - RelayTickNs(p.StartTick + sent.Newest - 1) - kMs);
    }
    if (!reachesBack) return std::nullopt;  // some it may speak of are forgotten
    return atLeast;
  }

  void Fire(Player& p, std::int64_t now) {
    if (p.Is == Player::State::Waiting) {
      Connect(p);
      return;
    }
    if (!p.InMatch || p.Is != Player::State::Open) return;
    // Resolve: the confirmed ticks were taken as they came; their hashes go now.
    for (const std::uint32_t tick : p.HashesDue)
      Send(p, net::StateHash{tick - 1, 0x5EED0000ull ^ std::uint64_t(first_ + p.Game) << 32 ^ tick}, now);
    p.HashesDue.clear();
    p.Current = std::max(p.Current, p.ConfirmedNext);
    while (p.Mine.size() > net::RepeatTicks && p.MineFirst < p.ConfirmedNext) {
      p.Mine.pop_front();
      ++p.MineFirst;
    }
    // Advance.
    if (p.StartIn > 0) {
      --p.StartIn;
    } else if (p.Current - p.ConfirmedNext < std::uint32_t(net::RollbackMatch::MaxAhead)) {
      const std::uint32_t tick = p.Current++;
      if (p.Mine.empty()) p.MineFirst = tick;
      while (p.MineFirst + p.Mine.size() < tick) p.Mine.push_back(p.Mine.empty() ? 0 : p.Mine.back());
      p.Mine.push_back(InputOf(first_ + p.Game, p.Seat, tick));
      const std::size_t n = std::min(p.Mine.size(), net::RepeatTicks);
      net::Input input;
      input.FirstTick = p.MineFirst + std::uint32_t(p.Mine.size() - n);
      input.SeatMask = std::uint8_t(1u << p.Seat);
      for (std::size_t i = p.Mine.size() - n; i < p.Mine.size(); ++i)
        input.Bits.push_back(std::uint16_t(p.Mine[i] << (3 * p.Seat)));
      p.LastSent[p.InputsSent++ % p.LastSent.size()] = {NowNs(), tick};
      Send(p, input, now);
    }
    const double interval =
        TickPeriodMs + (p.HeardLead ? std::clamp((double(p.LeadMs) - kTargetLeadMs) / 8, -6.0, 6.0) : 0.0);
    p.NextTickNs += interval * kMs;
    Wake(std::size_t(&p - players_.data()), std::int64_t(p.NextTickNs));
  }

  const Options& options_;
  const std::uint16_t port_;
  const int first_;  // the number of its first game
  const std::uint64_t fingerprint_ = SimulationFingerprint(GameFloor(), TSpriteSizes{});
  std::mt19937_64 random_;
  int epoll_ = -1;
  std::vector<Game> games_;
  std::vector<Player> players_;
  std::priority_queue<std::pair<std::int64_t, std::size_t>, std::vector<std::pair<std::int64_t, std::size_t>>,
                      std::greater<>>
      timers_;
  std::vector<std::uint8_t> frame_;
  std::uint32_t mask_ = 0x9E3779B9;
  std::int64_t windowFrom_ = 0, windowUntil_ = 0;
};

// --- Options and the report ------------------------------------------------------

std::optional<int> Number(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string_view value = argv[++i];
    std::optional<int> n;
    if (arg == "--games" && (n = Number(value, 1, kMaxGames))) {
      options.games = *n;
    } else if (arg == "--ramp" && (n = Number(value, 1, 120))) {
      options.ramp = *n;
    } else if (arg == "--settle" && (n = Number(value, 1, 60))) {
      options.settle = *n;
    } else if (arg == "--seconds" && (n = Number(value, 1, 120))) {
      options.seconds = *n;
    } else if (arg == "--seed" && (n = Number(value, 0, std::numeric_limits<int>::max()))) {
      options.seed = std::uint32_t(*n);
    } else if (arg == "--pin") {  // RELAY_CPU,LOAD_CPU[,LOAD_CPU]...
      std::vector<int> cpus;
      for (std::string_view rest = value; !rest.empty();) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const auto cpu = Number(rest.substr(0, comma), 0, CPU_SETSIZE - 1);
        if (!cpu || std::find(cpus.begin(), cpus.end(), *cpu) != cpus.end()) return false;
        cpus.push_back(*cpu);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
      }
      if (cpus.size() < 2 || cpus.size() > 9) return false;
      options.relay_cpu = cpus[0];
      options.load_cpus.assign(cpus.begin() + 1, cpus.end());
    } else if (arg == "--relay") {
      options.relay = value;
    } else if (arg == "--relay-arg") {
      options.relay_args.emplace_back(value);
    } else if (arg == "--relay-log") {
      options.relay_log = value;
    } else {
      return false;
    }
  }
  // A match lasts 300 s: none may end during the run.
  return options.ramp + options.settle + options.seconds + 5 <= kMaxRunSeconds;
}

double Percentile(std::vector<std::int64_t>& values, double p) {
  if (values.empty()) return 0;
  const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size())));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
  return double(values[at]) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: relay_load [--games 1..%d] [--ramp 1..120] [--settle 1..60] [--seconds 1..120]\n"
                 "                  [--pin RELAY_CPU,LOAD_CPU[,LOAD_CPU]...] [--relay PATH] [--relay-arg ARG]...\n"
                 "                  [--relay-log FILE] [--seed N]\n"
                 "(ramp + settle + seconds at most %d, so that no match ends; a load thread per LOAD_CPU, at most 8)\n",
                 kMaxGames, kMaxRunSeconds - 5);
    return 2;
  }
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  const rlimit own = files;
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
  const std::size_t connections = std::size_t(options.games) * 4;
  if (connections + 64 > files.rlim_cur) {
    std::fprintf(stderr, "relay_load: %zu connections need more open files than %llu\n", connections,
                 static_cast<unsigned long long>(files.rlim_cur));
    return 2;
  }
  const auto relay = StartRelay(options, own);
  if (!relay) return 1;
  Pin(options.load_cpus[0]);
  const long idleKiB = StatusKiB(relay->pid, "VmRSS:");
  const std::string loadBefore = LoadAverage();

  // The games in equal shares, a thread each.
  const std::int64_t start = NowNs();
  const int threads = int(options.load_cpus.size());
  std::vector<std::unique_ptr<LoadGenerator>> loads;
  for (int t = 0, first = 0; t < threads; ++t) {
    const int count = options.games / threads + (t < options.games % threads ? 1 : 0);
    loads.push_back(std::make_unique<LoadGenerator>(options, relay->port, start, first, count));
    first += count;
  }
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t)
    running.emplace_back([&options, &load = *loads[std::size_t(t)], t] {
      Pin(options.load_cpus[std::size_t(t)]);
      load.Measure();
    });
  const auto sleepUntil = [](std::int64_t ns) {
    std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(ns)));
  };
  const std::int64_t from = start + std::int64_t(options.ramp + options.settle) * 1000 * kMs;
  sleepUntil(from);
  double relayCpu = -ProcessCpuSeconds(relay->pid);
  const CpuTimes cpuBefore = CpuTimesOf(options.relay_cpu);
  sleepUntil(from + std::int64_t(options.seconds) * 1000 * kMs);
  relayCpu += ProcessCpuSeconds(relay->pid);
  const CpuTimes cpuAfter = CpuTimesOf(options.relay_cpu);
  // What else ran on the relay's CPU, and what the host took from it.
  const double others = std::max(0.0, cpuAfter.busy - cpuBefore.busy - relayCpu);
  const double stolen = cpuAfter.steal - cpuBefore.steal;
  const long rssKiB = StatusKiB(relay->pid, "VmRSS:");
  const long peakKiB = StatusKiB(relay->pid, "VmHWM:");
  const std::string loadAfter = LoadAverage();
  for (std::thread& t : running) t.join();
  const double seconds = options.seconds;

  // Each game's delays from its relay clock as the leads place it. A game
  // whose leads said nothing (none of its inputs came in time), or placed it
  // later than an arrival allows (a relay seconds behind, whose inputs four
  // ticks late pass for the ones sent), goes by its earliest arrival, which
  // understates its delay.
  std::vector<std::int64_t> delays, slack, late;
  int unplaced = 0, inconsistent = 0;
  Counts c;
  std::string loadCpu;
  double mostLoadCpu = 0;
  for (const auto& load : loads) {
    for (const Game& game : load->Games()) {
      if (game.Arrivals.empty()) continue;
      std::int64_t clock = game.ClockAtLeast;
      if (clock == std::numeric_limits<std::int64_t>::min()) {
        ++unplaced;
        clock = game.ClockAtMost;
      } else if (clock > game.ClockAtMost) {
        ++inconsistent;
        clock = game.ClockAtMost;
      } else {
        slack.push_back((game.ClockAtMost - clock) / 1000);
      }
      const std::int64_t shift = (game.Base - clock) / 1000;
      for (const std::int32_t a : game.Arrivals) delays.push_back(a + shift);
    }
    late.insert(late.end(), load->timerLateUs.begin(), load->timerLateUs.end());
    c += load->counts;
    char share[32];
    std::snprintf(share, sizeof share, "%s%.1f %%", loadCpu.empty() ? "" : ", ", 100 * load->cpuSeconds / seconds);
    loadCpu += share;
    mostLoadCpu = std::max(mostLoadCpu, load->cpuSeconds / seconds);
  }
  const auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
  const double p50 = Percentile(delays, 0.50), p99 = Percentile(delays, 0.99), p999 = Percentile(delays, 0.999);
  const double worst = delays.empty() ? 0 : double(*std::max_element(delays.begin(), delays.end())) / 1000;

  std::printf("relay_load: %d games of 4 (%zu connections), hosts over %d s, measured %.0f s after %d s more\n",
              options.games, connections, options.ramp, seconds, options.settle);
  std::printf("  relay %s on CPU %d; load average %s before, %s after\n", options.relay.c_str(), options.relay_cpu,
              loadBefore.c_str(), loadAfter.c_str());
  std::printf("  on the relay's CPU in the window: other processes %.1f %%, stolen by the host %.1f %%\n",
              100 * others / seconds, 100 * stolen / seconds);
  std::printf("  matches started: %llu of %d\n", n(c.matches), options.games);
  std::printf("  relay: %.1f %% of one core; resident %.1f MiB (peak %.1f), %.0f KiB a game over its idle %.1f MiB\n",
              100 * relayCpu / seconds, double(rssKiB) / 1024, double(peakKiB) / 1024,
              double(rssKiB - idleKiB) / options.games, double(idleKiB) / 1024);
  std::printf("  messages: %.0f/s to the relay, %.0f/s from it\n", double(c.sent) / seconds, double(c.received) / seconds);
  std::printf("  added delay from the relay's tick: median %.2f ms, 99th %.2f ms, 99.9th %.2f ms, worst %.2f ms "
              "(%zu ticks)\n",
              p50, p99, p999, worst, delays.size());
  std::printf("  the relay's clocks placed within %.2f ms (median over games); placed by their earliest arrival "
              "(understating their delay): %d with no lead in time, %d whose leads were misread\n",
              Percentile(slack, 0.5), unplaced, inconsistent);
  std::printf("  own seats' confirmed inputs: %llu in the window, of which late %llu (%llu in the whole run); "
              "never sent %llu\n",
              n(c.confirmed), n(c.late), n(c.late_in_run), n(c.wrong));
  std::printf("  seat changes %llu (%llu in the window); closes %llu; refused %llu; desyncs %llu; failed %llu; "
              "malformed %llu\n",
              n(c.seat_changes), n(c.seat_changes_in_window), n(c.closes), n(c.refused), n(c.desyncs), n(c.failed),
              n(c.malformed));
  std::printf("  load generator: %s of a core on CPU", loadCpu.c_str());
  for (int cpu : options.load_cpus) std::printf(" %d", cpu);
  std::printf("; its ticks late by median %.2f ms, 99th %.2f ms\n", Percentile(late, 0.5), Percentile(late, 0.99));
  // One row for the table in docs/relay-fleet.md.
  std::printf("| %d | %.0f %% | %.0f MiB | %.0f | %.0f | %.1f | %.1f | %.1f | %llu | %llu | %llu | %llu | %s |\n",
              options.games, 100 * relayCpu / seconds, double(rssKiB) / 1024, double(c.sent) / seconds,
              double(c.received) / seconds, p50, p99, p999, n(c.late), n(c.seat_changes), n(c.closes), n(c.matches),
              loadAfter.substr(0, loadAfter.find(' ')).c_str());
  int status = 0;
  // Faults that no load excuses (lateness, seat changes, closes, failed
  // connections and matches that did not start can be the load's).
  if (c.wrong || c.desyncs || c.malformed) {
    std::printf("  FAULT: an input confirmed that was never sent, a desync, or a malformed message\n");
    status = 1;
  } else if (mostLoadCpu > 0.9) {
    std::printf("  a load thread was near a whole core: its own delays are in these figures (give it more CPUs)\n");
    status = 3;
  }
  loads.clear();  // closes every connection
  StopRelay(*relay);
  ::close(relay->out);
  return status;
}
