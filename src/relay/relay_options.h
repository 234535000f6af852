#pragma once
// The standalone relay's options, in the game's style: --port N,
// --address ADDRESS, --max-games N, --max-connections N, --max-per-address N,
// --log-level LEVEL, --drain-seconds N, --fleet INDEX/SIZE,
// -h, --help and --version. A value goes after a space or an equals sign;
// an option given twice counts the last time.
#include <span>

#include "base/option_list.h"
#include "net/relay/relay_fleet.h"
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Quiet, Error, Info, Debug };

struct RelayCommandLine {
  enum class Action { Run, Help, Version, Fail };
  Action What = Action::Run;
  int Port = 7777;               // 0: any free port, printed on stdout
  std::string Address = "0.0.0.0";
  int MaxGames = 1000;
  int MaxConnections = 10000;    // raised with MaxGames unless given
  int MaxPerAddress = 64;
  LogLevel Level = LogLevel::Info;
  int DrainSeconds = 60;         // SIGTERM's grace for running matches
  net::Fleet Place;              // --fleet: this relay's number among several
  std::string Error;             // with Fail: what was wrong, in one line
  std::vector<std::string> Warnings;  // options that work against each other
};

RelayCommandLine ParseRelayCommandLine(std::span<const std::string_view> args);
std::string RelayUsageText();
