// smudgeclash-relay: many online games at once, with no window. Players
// create games in rooms and join them by code; browsers get the page from
// memory. SIGTERM drains it: no new game, running matches finish within the
// grace, then it exits 0.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/catalogue.h"
#include "match/match.h"
#include "net/relay/rooms_host.h"
#include "net/transport/static_site.h"
#include "relay/relay_options.h"

namespace {

constexpr const char* kDrainWhy = "this relay is shutting down: create the game on another relay, or try again soon";

class Logger {
 public:
  explicit Logger(LogLevel level) : Level_(level) {}
  void operator()(LogLevel level, const std::string& line) const {
    if (level == LogLevel::Quiet || int(level) > int(Level_)) return;
    std::fprintf(stderr, "smudgeclash-relay: %s\n", line.c_str());
  }

 private:
  LogLevel Level_;
};

const char* Verb(net::RoomsLog what) {
  switch (what) {
    case net::RoomsLog::Created: return "created";
    case net::RoomsLog::Started: return "started";
    case net::RoomsLog::Ended: return "ended";
    case net::RoomsLog::Dropped: return "dropped";
  }
  return "?";
}

// Waits up to `timeout` for SIGTERM or SIGINT (blocked in every thread);
// true when one came.
bool WaitForSignal(const sigset_t& signals, std::chrono::milliseconds timeout) {
  timespec wait{};
  wait.tv_sec = time_t(timeout.count() / 1000);
  wait.tv_nsec = long(timeout.count() % 1000) * 1000000;
  return ::sigtimedwait(&signals, nullptr, &wait) > 0;
}

// Every connection is an open file: a shell's usual limit (1024) would hold
// the relay far below its --max-connections, in silence. The spare covers
// refusals on their way out, the listener and the standard streams.
void RaiseOpenFiles(std::size_t connections, const Logger& log) {
  constexpr rlim_t kSpare = 128;
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  const rlim_t wanted = rlim_t(connections) + kSpare;
  if (files.rlim_cur >= wanted) return;
  rlimit raised = files;
  raised.rlim_cur = std::min(wanted, files.rlim_max);
  if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
  if (files.rlim_cur < wanted)
    log(LogLevel::Error, "warning: only " + std::to_string(files.rlim_cur) +
                             " open files are allowed (ulimit -n), too few for --max-connections " +
                             std::to_string(connections));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : argc), argv + argc);
  const RelayCommandLine options = ParseRelayCommandLine(args);
  switch (options.What) {
    case RelayCommandLine::Action::Help:
      std::fputs(RelayUsageText().c_str(), stdout);
      return 0;
    case RelayCommandLine::Action::Version:
      std::printf("smudgeclash-relay %s\n", SMUDGECLASH_VERSION);
      return 0;
    case RelayCommandLine::Action::Fail:
      std::fprintf(stderr, "smudgeclash-relay: %s\n%s", options.Error.c_str(), RelayUsageText().c_str());
      return 2;
    case RelayCommandLine::Action::Run:
      break;
  }

  // The signals are taken here, by sigtimedwait, and by no other thread: they
  // are blocked before the server's thread starts, which inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const Logger log(options.Level);
  for (const std::string& warning : options.Warnings) log(LogLevel::Error, "warning: " + warning);
  RaiseOpenFiles(std::size_t(options.MaxConnections), log);
  const SharedSurface floor = GameFloor();
  net::RoomsOptions rooms;
  rooms.MaxGames = options.MaxGames;
  rooms.Place = options.Place;
  rooms.Game.GameVersion = SMUDGECLASH_VERSION;
  rooms.Game.Fingerprint = SimulationFingerprint(floor, TSpriteSizes{});
  std::random_device entropy;  // the system's: room codes must not be guessed
  auto random64 = [&entropy] { return (std::uint64_t(entropy()) << 32) ^ std::uint64_t(entropy()); };
  rooms.Game.NewSeed = random64;

  net::RoomsHost host(rooms, floor, random64);
  host.Log = [&log](net::RoomsLog what, const std::string& room, const std::string& detail) {
    log(LogLevel::Info, "game " + room + " " + Verb(what) + (detail.empty() ? "" : ": " + detail));
  };
  ServerOptions server;
  server.address = options.Address;
  server.port = std::uint16_t(options.Port);
  server.max_connections = std::size_t(options.MaxConnections);
  server.max_connections_per_address = std::size_t(options.MaxPerAddress);
  // The page offers to create a game here, and joins the room its link names.
  server.adjust_index = [](std::string_view html, std::string_view) { return MarkServedBy(html, "relay"); };
  try {
    host.Start(EmbeddedSite(), server);
  } catch (const std::runtime_error& e) {
    log(LogLevel::Error, e.what());
    return 1;
  }
  // On stdout, for whoever started it on port 0.
  std::printf("smudgeclash-relay %s listening on %s port %u\n", SMUDGECLASH_VERSION, options.Address.c_str(),
              unsigned(host.Port()));
  std::fflush(stdout);

  while (!WaitForSignal(signals, std::chrono::seconds(3600))) {
  }
  log(LogLevel::Info, "draining: no new games; " + std::to_string(host.Games()) +
                          " game(s) open, running matches have " + std::to_string(options.DrainSeconds) + " s");
  host.Drain(kDrainWhy);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.DrainSeconds);
  bool again = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (WaitForSignal(signals, std::chrono::milliseconds(100))) {
      again = true;
      break;
    }
    if (host.Games() == 0) break;
  }
  if (host.Games() > 0) {
    log(LogLevel::Info, std::string(again ? "stopping at once" : "the grace is over") + ": closing " +
                            std::to_string(host.Games()) + " game(s)");
    host.CloseAll("this relay has shut down");
    // Its players hear why from the games before the server closes under them.
    const auto closing = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (host.Games() > 0 && std::chrono::steady_clock::now() < closing) WaitForSignal(signals, std::chrono::milliseconds(20));
  }
  host.Stop();
  log(LogLevel::Info, "stopped");
  return 0;
}
