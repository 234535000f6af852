#include "relay/relay_options.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::array kOptions = {
    OptionInfo{"--port", "N", "take players and serve the page on port N (7777 unless\n"
                          "given; 0 for any free port, printed on stdout)"},
    OptionInfo{"--address", "ADDRESS", "listen on ADDRESS (0.0.0.0 unless given; :: for IPv6\n"
                                   "and IPv4)"},
    OptionInfo{"--max-games", "N", "hold at most N games at once (1..100000, 1000 unless\n"
                               "given); past it, players are told the relay is full"},
    OptionInfo{"--max-connections", "N", "hold at most N connections at once, players and page\n"
                                     "requests together (1..1000000; 10000 unless given,\n"
                                     "or 5 a game when --max-games asks for more)"},
    OptionInfo{"--max-per-address", "N", "hold at most N connections from one address (an IPv6\n"
                                     "address by its /64; 1..1000000, 64 unless given)"},
    OptionInfo{"--log-level", "LEVEL", "what goes to stderr: quiet, error, info (a line per\n"
                                   "game created, started, ended or dropped; the\n"
                                   "default) or debug"},
    OptionInfo{"--drain-seconds", "N", "on SIGTERM, take no new game and give running matches\n"
                                   "N seconds to finish (0..86400, 60 unless given)"},
    OptionInfo{"--fleet", "I/N", "this is relay I (from 0) of N behind one load balancer,\n"
                             "which routes a room code to relay CRC-32(CODE) mod N:\n"
                             "hand out only such codes (0/1 unless given)"},
    OptionInfo{"--help", "", "show this help and exit"},
    OptionInfo{"--version", "", "show the version and exit"},
};

}  // namespace

RelayCommandLine ParseRelayCommandLine(std::span<const std::string_view> args) {
  RelayCommandLine result;
  bool help = false, version = false, connectionsGiven = false;
  auto fail = [&](std::string error) {
    if (result.Error.empty()) result.Error = std::move(error);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const ReadOption read = NextOption(kOptions, args, i);
    if (!read.Option) {
      fail(read.Error);
      continue;
    }
    const std::string_view name = read.Name, value = read.Value;
    auto number = [&](int low, int high, int& into) {
      if (const auto n = ParseWholeNumber(value, low, high))
        into = *n;
      else
        fail(std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not '" + std::string(value) + "'");
    };
    if (name == "--port") {
      number(0, 65535, result.Port);
    } else if (name == "--address") {
      if (value.empty()) fail("--address needs an address");
      result.Address = std::string(value);
    } else if (name == "--max-games") {
      number(1, 100000, result.MaxGames);
    } else if (name == "--max-connections") {
      number(1, 1000000, result.MaxConnections);
      connectionsGiven = true;
    } else if (name == "--max-per-address") {
      number(1, 1000000, result.MaxPerAddress);
    } else if (name == "--fleet") {
      if (const auto place = net::ParseFleet(value))
        result.Place = *place;
      else
        fail("--fleet takes I/N with 0 <= I < N <= " + std::to_string(net::MaxFleetSize) + ", not '" +
             std::string(value) + "'");
    } else if (name == "--drain-seconds") {
      number(0, 86400, result.DrainSeconds);
    } else if (name == "--log-level") {
      constexpr std::array<std::pair<std::string_view, LogLevel>, 4> kLevels = {{
          {"quiet", LogLevel::Quiet}, {"error", LogLevel::Error}, {"info", LogLevel::Info}, {"debug", LogLevel::Debug}}};
      const auto it = std::find_if(kLevels.begin(), kLevels.end(), [&](const auto& l) { return l.first == value; });
      if (it != kLevels.end())
        result.Level = it->second;
      else
        fail("--log-level takes quiet, error, info or debug, not '" + std::string(value) + "'");
    } else if (name == "--version") {
      version = true;
    } else {
      help = true;
    }
  }
  // Many games need many connections: the cap left as it is follows the
  // games; one given outright stays, and says what it will cost.
  const int fourPlayerGames = result.MaxConnections / 4;
  if (!connectionsGiven)
    result.MaxConnections = std::max(result.MaxConnections, 5 * result.MaxGames);
  else if (fourPlayerGames < result.MaxGames)
    result.Warnings.push_back("--max-connections " + std::to_string(result.MaxConnections) + " holds only " +
                              std::to_string(fourPlayerGames) + " four-player games, fewer than --max-games " +
                              std::to_string(result.MaxGames));
  if (!result.Error.empty())
    result.What = RelayCommandLine::Action::Fail;
  else if (help)
    result.What = RelayCommandLine::Action::Help;
  else if (version)
    result.What = RelayCommandLine::Action::Version;
  return result;
}

std::string RelayUsageText() {
  std::string usage =
      "Usage: smudgeclash-relay [OPTION]...\n"
      "A public relay for Smudgeclash's online games: players create games in rooms\n"
      "(ws://HOST:PORT/play/new) and join them by code (ws://HOST:PORT/play/CODE);\n"
      "browsers get the game's page at http://HOST:PORT/.\n"
      "\n";
  usage += OptionLines(kOptions, 23);
  usage +=
      "\n"
      "SIGTERM or SIGINT drains the relay: it takes no new game, closes the games\n"
      "that play no match, lets running matches finish within the grace, and exits 0.\n"
      "A second signal ends it at once.\n";
  return usage;
}
