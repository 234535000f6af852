#include "shell/command_line.h"

#include <array>

namespace {

constexpr std::array kOptions = {
    OptionInfo{"--scale", "N", "show the game N times larger in its window (N = 1..8)"},
    OptionInfo{"--fullscreen", "", "start on the whole screen"},
    OptionInfo{"--windowed", "", "start in the window"},
    OptionInfo{"--resizable", "", "a window that may be resized and maximised"},
    OptionInfo{"--fixed-size", "", "a window of a fixed size, as the plain game has"},
    OptionInfo{"--scale-mode", "MODE", "how the whole screen or a larger window is filled:\n"
                                       "  fit      as large as fits, sharp and even (the default)\n"
                                       "  integer  by the largest whole factor, square pixels"},
    OptionInfo{"--replay", "FILE", "watch a replay: Space pauses, Left and Right go 10 s\n"
                                   "back and forward, Up and Down change the speed\n"
                                   "(1x, 2x, 4x, 8x), Escape leaves"},
    OptionInfo{"--verify", "FILE", "play a replay as fast as possible, with no window, and\n"
                                   "check it: exit 0 when it plays as recorded, 1 when it\n"
                                   "does not, 2 when it cannot be read"},
    OptionInfo{"--host", "[PORT]", "host an online game on PORT (7777 unless given): others\n"
                                   "join it with --join, or open http://YOUR-ADDRESS:PORT/\n"
                                   "in a browser", true},
    OptionInfo{"--create", "RELAY", "create an online game on a public relay, RELAY[:PORT]:\n"
                                    "it gives a room code and a link to share"},
    OptionInfo{"--join", "ADDRESS", "join the online game at HOST[:PORT], or with a room\n"
                                    "code at RELAY[:PORT]/CODE"},
    OptionInfo{"--watch", "ADDRESS", "watch the online game at HOST[:PORT], without a seat"},
    OptionInfo{"--local", "N", "play online with N players on this machine (1..4), on\n"
                               "the keys of players 1 to N"},
    OptionInfo{"--input-delay", "N", "online, let your own input act N ticks later (0..3, 0\n"
                                     "unless given): fewer corrections on a bad link"},
    OptionInfo{"--computer", "N[=LEVEL]", "let the computer play seat N (1..4) in this run, at\n"
                                          "LEVEL easy, normal (the default) or hard; give it\n"
                                          "once for each seat"},
    OptionInfo{"--help", "", "show this help and exit"},
    OptionInfo{"--version", "", "show the version and exit"},
};

// "N" or "N=LEVEL": the seat and its level.
bool ParseComputerSeat(std::string_view value, int& seat, TComputerLevel& level) {
  const std::size_t equals = value.find('=');
  const std::string_view number = value.substr(0, equals);
  if (number.size() != 1 || number[0] < '1' || number[0] > '4') return false;
  seat = number[0] - '0';
  level = TComputerLevel::Normal;
  if (equals == std::string_view::npos) return true;
  const auto named = ParseComputerLevel(value.substr(equals + 1));
  if (!named) return false;
  level = *named;
  return true;
}

}  // namespace

std::span<const OptionInfo> KnownOptions() { return kOptions; }

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  bool help = false, version = false;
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

    if (name == "--scale") {
      if (const auto scale = ParseScale(value))
        result.Scale = scale;
      else
        fail("--scale takes a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" +
             std::string(value) + "'");
    } else if (name == "--fullscreen" || name == "--windowed") {
      result.Fullscreen = name == "--fullscreen";
    } else if (name == "--resizable" || name == "--fixed-size") {
      result.Resizable = name == "--resizable";
    } else if (name == "--scale-mode") {
      if (const auto mode = ParseScaleMode(value))
        result.Scaling = mode;
      else
        fail("--scale-mode takes fit or integer, not '" + std::string(value) + "'");
    } else if (name == "--host") {
      const std::optional<int> port = value.empty() ? std::optional<int>(DefaultGamePort) : ParseWholeNumber(value, 1, 65535);
      if (port)
        result.HostPort = port;
      else
        fail("--host takes a port from 1 to 65535, not '" + std::string(value) + "'");
    } else if (name == "--join" || name == "--watch" || name == "--create") {
      if (value.empty()) fail("option '" + std::string(name) + "' needs an address");
      (name == "--join" ? result.Join : name == "--watch" ? result.Watch : result.Create) = std::string(value);
    } else if (name == "--local" || name == "--input-delay") {
      const bool local = name == "--local";
      if (const auto n = ParseWholeNumber(value, local ? 1 : 0, local ? 4 : 3))
        (local ? result.LocalPlayers : result.InputDelay) = *n;
      else
        fail(std::string(name) + " takes a whole number from " + (local ? "1 to 4" : "0 to 3") + ", not '" +
             std::string(value) + "'");
    } else if (name == "--replay" || name == "--verify") {
      if (value.empty()) fail("option '" + std::string(name) + "' needs a file");
      (name == "--replay" ? result.ReplayFile : result.VerifyFile) = std::string(value);
    } else if (name == "--computer") {
      int seat = 0;
      TComputerLevel level{};
      if (ParseComputerSeat(value, seat, level))
        result.Computers[std::size_t(seat - 1)] = level;
      else
        fail("--computer takes a seat from 1 to 4 and a level (easy, normal or hard), as in 2=hard; not '" +
             std::string(value) + "'");
    } else if (name == "--version") {
      version = true;
    } else {
      help = true;
    }
  }
  const int online = int(result.HostPort.has_value()) + int(!result.Join.empty()) + int(!result.Watch.empty()) +
                     int(!result.Create.empty()) + int(!result.ReplayFile.empty());
  if (online > 1) fail("--host, --create, --join, --watch and --replay go one at a time");
  if (!result.Error.empty())
    result.What = CommandLine::Action::Fail;
  else if (help)
    result.What = CommandLine::Action::Help;
  else if (version)
    result.What = CommandLine::Action::Version;
  else if (!result.VerifyFile.empty())
    result.What = CommandLine::Action::Verify;
  return result;
}

std::string UsageText() {
  std::string usage =
      "Usage: smudgeclash [OPTION]...\n"
      "An arcade game for one to four players on one keyboard: paint the floor.\n"
      "\n";
  usage += OptionLines(kOptions, 21);
  usage +=
      "\n"
      "F11 switches between the window and the whole screen while the game runs.\n"
      "F2 on the menu opens the Players screen: who plays each seat (keyboard,\n"
      "controller or computer) and with which keys, with a set for laptops.\n"
      "The last display choice, and the choice of seats and keys, is kept in\n"
      "$XDG_CONFIG_HOME/smudgeclash/settings.ini (~/.config/smudgeclash/settings.ini);\n"
      "options win over them. Every match played is saved as a replay in\n"
      "$XDG_DATA_HOME/smudgeclash/replays (~/.local/share/smudgeclash/replays).\n";
  return usage;
}

TSeats WithOptions(TSeats seats, const CommandLine& options) {
  for (std::size_t i = 0; i < seats.Seat.size(); ++i)
    if (options.Computers[i]) seats.Seat[i] = ComputerSeat(*options.Computers[i]);
  return seats;
}

DisplayMode WithOptions(DisplayMode mode, const CommandLine& options) {
  if (options.Scale) mode.Scale = *options.Scale;
  if (options.Fullscreen) mode.Fullscreen = *options.Fullscreen;
  if (options.Scaling) mode.Scaling = *options.Scaling;
  if (options.Resizable) mode.Resizable = *options.Resizable;
  return mode;
}
