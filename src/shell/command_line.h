#pragma once
// The program's options, as Linux programs have them, listed in
// KnownOptions: the window (--scale N, --fullscreen, --windowed, --resizable,
// --fixed-size, --scale-mode fit|integer), replays
// (--replay FILE, --verify FILE), online play (--host [PORT], --create RELAY,
// --join and --watch ADDRESS, --local N, --input-delay N), computer players
// (--computer N[=LEVEL], one seat each time), -h, --help and --version. A
// value goes after a space or an equals sign; --host's port is optional. An
// option given twice counts the last time (for the same seat). Options stand
// for the player's choice of this run; they win over the remembered settings.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/option_list.h"
#include "platform/display_mode.h"
#include "shell/seats.h"

struct CommandLine {
  enum class Action { Run, Help, Version, Verify, Fail };
  Action What = Action::Run;
  std::optional<int> Scale;
  std::optional<bool> Fullscreen;
  std::string ReplayFile;  // --replay: watch it instead of the menu
  std::string VerifyFile;  // --verify: check it, with no window
  // Online: host a game on a port, or join or watch one at an address.
  std::optional<int> HostPort;
  std::string Join;
  std::string Watch;
  std::string Create;      // --create: a new game on a public relay
  int LocalPlayers = 1;    // --local: this machine's players when joining
  int InputDelay = 0;      // --input-delay: ticks before this machine's input acts
  std::optional<ScaleMode> Scaling;
  std::optional<bool> Resizable;
  // --computer: the seats (1..4 at 0..3) the computer plays, at a level.
  std::array<std::optional<TComputerLevel>, 4> Computers{};
  std::string Error;       // with Fail: what was wrong, in one line
};

// The port a host listens on unless told another.
constexpr int DefaultGamePort = 7777;
// Every option the parser knows, in the usage's order.
std::span<const OptionInfo> KnownOptions();

// Reads the arguments after the program's name. Any error wins over --help
// and --version, which win over --verify, which wins over running.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// The usage, as --help prints it.
std::string UsageText();

// The mode the options ask for, starting from `mode` (the remembered one).
DisplayMode WithOptions(DisplayMode mode, const CommandLine& options);
// The seats the options ask for, starting from `seats`.
TSeats WithOptions(TSeats seats, const CommandLine& options);
