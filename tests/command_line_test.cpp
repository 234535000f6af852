#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "shell/command_line.h"

namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

}  // namespace

TEST(CommandLine, ReadsEveryOptionAndRefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string_view> Args;
    Action What;
    std::optional<int> Scale;
    std::optional<bool> Fullscreen;
    std::string_view Error;  // a part of the message
  };
  const Case cases[] = {
      {{}, Action::Run, {}, {}, ""},
      {{"--scale", "2"}, Action::Run, 2, {}, ""},
      {{"--scale=8"}, Action::Run, 8, {}, ""},
      {{"--scale", "1"}, Action::Run, 1, {}, ""},
      {{"--fullscreen"}, Action::Run, {}, true, ""},
      {{"--windowed"}, Action::Run, {}, false, ""},
      {{"--fullscreen", "--scale", "3", "--windowed"}, Action::Run, 3, false, ""},  // the last one counts
      {{"--scale", "2", "--scale=4"}, Action::Run, 4, {}, ""},
      {{"--help"}, Action::Help, {}, {}, ""},
      {{"-h"}, Action::Help, {}, {}, ""},
      {{"--version"}, Action::Version, {}, {}, ""},
      {{"--version", "--help"}, Action::Help, {}, {}, ""},
      // Errors win over everything else.
      {{"--help", "--bogus"}, Action::Fail, {}, {}, "unrecognised option '--bogus'"},
      {{"-x"}, Action::Fail, {}, {}, "unrecognised option '-x'"},
      {{"--"}, Action::Fail, {}, {}, "unrecognised option '--'"},
      {{"level1"}, Action::Fail, {}, {}, "unexpected argument 'level1'"},
      {{"--scale"}, Action::Fail, {}, {}, "'--scale' needs a value"},
      {{"--scale", "0"}, Action::Fail, {}, {}, "from 1 to 8, not '0'"},
      {{"--scale", "9"}, Action::Fail, {}, {}, "not '9'"},
      {{"--scale=-2"}, Action::Fail, {}, {}, "not '-2'"},
      {{"--scale", "2x"}, Action::Fail, {}, {}, "not '2x'"},
      {{"--scale", " 2"}, Action::Fail, {}, {}, "not ' 2'"},
      {{"--scale="}, Action::Fail, {}, {}, "not ''"},
      {{"--scale", "99999999999999999999"}, Action::Fail, {}, {}, "from 1 to 8"},
      {{"--fullscreen=yes"}, Action::Fail, {}, {}, "'--fullscreen' takes no value"},
      {{"--version=2"}, Action::Fail, {}, {}, "takes no value"},
      {{"--scale", "0", "--bogus"}, Action::Fail, {}, {}, "not '0'"},  // the first error is told
  };
  for (const Case& c : cases) {
    std::string name;
    for (auto a : c.Args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    const CommandLine got = Parse(c.Args);
    EXPECT_EQ(got.What, c.What);
    EXPECT_EQ(got.Scale, c.Scale);
    EXPECT_EQ(got.Fullscreen, c.Fullscreen);
    if (c.Error.empty())
      EXPECT_EQ(got.Error, "");
    else
      EXPECT_NE(got.Error.find(c.Error), std::string::npos) << got.Error;
  }
}

TEST(CommandLine, ReadsTheScaleModeAndResizing) {
  struct Case {
    std::vector<std::string_view> Args;
    std::optional<ScaleMode> Scaling;
    std::optional<bool> Resizable;
    std::string_view Error;
  };
  const Case cases[] = {
      {{"--scale-mode", "fit"}, ScaleMode::Fit, {}, ""},
      {{"--scale-mode=integer"}, ScaleMode::Integer, {}, ""},
      {{"--scale-mode", "integer", "--scale-mode", "fit"}, ScaleMode::Fit, {}, ""},
      {{"--resizable"}, {}, true, ""},
      {{"--resizable", "--fixed-size"}, {}, false, ""},
      {{"--scale-mode"}, {}, {}, "'--scale-mode' needs a value"},
      {{"--scale-mode", "stretch"}, {}, {}, "fit or integer, not 'stretch'"},
      {{"--scale-mode=Fit"}, {}, {}, "not 'Fit'"},
      {{"--resizable=yes"}, {}, {}, "'--resizable' takes no value"},
  };
  for (const Case& c : cases) {
    std::string name;
    for (auto a : c.Args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    const CommandLine got = Parse(c.Args);
    EXPECT_EQ(got.What, c.Error.empty() ? Action::Run : Action::Fail);
    EXPECT_EQ(got.Scaling, c.Scaling);
    EXPECT_EQ(got.Resizable, c.Resizable);
    EXPECT_NE(got.Error.find(c.Error), std::string::npos) << got.Error;
  }
}

TEST(CommandLine, OptionsWinOverTheRememberedMode) {
  const DisplayMode remembered{3, true};
  EXPECT_EQ(WithOptions(remembered, Parse({})), remembered);
  EXPECT_EQ(WithOptions(remembered, Parse({"--scale", "2"})), (DisplayMode{2, true}));
  EXPECT_EQ(WithOptions(remembered, Parse({"--windowed"})), (DisplayMode{3, false}));
  EXPECT_EQ(WithOptions(DisplayMode{}, Parse({"--fullscreen", "--scale=5"})), (DisplayMode{5, true}));
  const DisplayMode resizable{2, false, ScaleMode::Integer, true};
  EXPECT_EQ(WithOptions(resizable, Parse({"--windowed"})), resizable);
  EXPECT_EQ(WithOptions(resizable, Parse({"--scale-mode", "fit", "--fixed-size"})), (DisplayMode{2, false}));
}

// Every option the parser takes is described: named in the usage's list of
// options as a word of its own (so "--help" does not stand for "-h").
TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  const auto described = [&](std::string_view option) {
    for (std::size_t at = usage.find(option); at != std::string::npos; at = usage.find(option, at + 1)) {
      const std::size_t end = at + option.size();
      if (at > 0 && usage[at - 1] == ' ' && end < usage.size() && (usage[end] == ' ' || usage[end] == ','))
        return true;
    }
    return false;
  };
  for (const OptionInfo& option : KnownOptions()) EXPECT_TRUE(described(option.Name)) << option.Name;
  EXPECT_TRUE(described("-h"));
}

TEST(CommandLine, ReplayFilesAndVerify) {
  struct Case {
    std::vector<std::string_view> Args;
    Action What;
    std::string_view Replay, Verify, Error;
  };
  const Case cases[] = {
      {{"--replay", "a.replay"}, Action::Run, "a.replay", "", ""},
      {{"--replay=b c.replay", "--scale", "2"}, Action::Run, "b c.replay", "", ""},
      {{"--verify", "x"}, Action::Verify, "", "x", ""},
      {{"--verify", "x", "--help"}, Action::Help, "", "x", ""},
      {{"--replay"}, Action::Fail, "", "", "'--replay' needs a value"},
      {{"--verify="}, Action::Fail, "", "", "'--verify' needs a file"},
  };
  for (const Case& c : cases) {
    const CommandLine got = Parse(c.Args);
    EXPECT_EQ(got.What, c.What) << c.Args[0];
    EXPECT_EQ(got.ReplayFile, c.Replay) << c.Args[0];
    EXPECT_EQ(got.VerifyFile, c.Verify) << c.Args[0];
    EXPECT_NE(got.Error.find(c.Error), std::string::npos) << got.Error;
  }
}

TEST(CommandLine, OnlineOptions) {
  struct Case {
    std::vector<std::string_view> Args;
    std::optional<int> Host;
    std::string_view Join, Watch;
    int Local, Delay;
    std::string_view Error;
  };
  const Case cases[] = {
      {{"--host"}, 7777, "", "", 1, 0, ""},
      {{"--host", "5000"}, 5000, "", "", 1, 0, ""},
      {{"--host=6000", "--fullscreen"}, 6000, "", "", 1, 0, ""},
      {{"--host", "--fullscreen"}, 7777, "", "", 1, 0, ""},  // the next option is no port
      {{"--join", "192.168.1.5:7777", "--local", "2"}, {}, "192.168.1.5:7777", "", 2, 0, ""},
      {{"--join=[::1]:7000", "--input-delay", "3"}, {}, "[::1]:7000", "", 1, 3, ""},
      {{"--watch", "example.org"}, {}, "", "example.org", 1, 0, ""},
      {{"--join", "relay.example.org/KX7Q9M"}, {}, "relay.example.org/KX7Q9M", "", 1, 0, ""},
      {{"--create", "relay.example.org", "--host"}, {}, "", "", 1, 0, "one at a time"},
      {{"--host", "0"}, {}, "", "", 1, 0, "port from 1 to 65535, not '0'"},
      {{"--host", "70000"}, {}, "", "", 1, 0, "not '70000'"},
      {{"--host", "x"}, {}, "", "", 1, 0, "port from 1 to 65535, not 'x'"},
      {{"--local", "5"}, {}, "", "", 1, 0, "from 1 to 4, not '5'"},
      {{"--input-delay", "-1"}, {}, "", "", 1, 0, "from 0 to 3, not '-1'"},
      {{"--join"}, {}, "", "", 1, 0, "'--join' needs a value"},
      {{"--host", "--join", "h"}, {}, "", "", 1, 0, "one at a time"},
      {{"--replay", "f", "--watch", "h"}, {}, "", "", 1, 0, "one at a time"},
  };
  for (const Case& c : cases) {
    std::string name;
    for (auto a : c.Args) name += std::string(a) + " ";
    SCOPED_TRACE(name);
    const CommandLine got = Parse(c.Args);
    if (!c.Error.empty()) {
      EXPECT_EQ(got.What, Action::Fail);
      EXPECT_NE(got.Error.find(c.Error), std::string::npos) << got.Error;
      continue;
    }
    EXPECT_EQ(got.What, Action::Run) << got.Error;
    EXPECT_EQ(got.HostPort, c.Host);
    EXPECT_EQ(got.Join, c.Join);
    EXPECT_EQ(got.Watch, c.Watch);
    EXPECT_EQ(got.LocalPlayers, c.Local);
    EXPECT_EQ(got.InputDelay, c.Delay);
  }
  EXPECT_EQ(Parse({"--create", "relay.example.org:7000"}).Create, "relay.example.org:7000");
}

TEST(CommandLine, ComputerSeatsAndLevels) {
  using Seats = std::array<std::optional<TComputerLevel>, 4>;
  constexpr auto E = TComputerLevel::Easy, N = TComputerLevel::Normal, H = TComputerLevel::Hard;
  constexpr std::nullopt_t _ = std::nullopt;
  struct Case {
    std::vector<std::string_view> Args;
    Seats Computers;
  };
  const Case good[] = {
      {{"--computer", "2"}, {_, N, _, _}},
      {{"--computer=3=hard"}, {_, _, H, _}},
      {{"--computer", "1=easy", "--computer", "4=normal"}, {E, _, _, N}},
      {{"--computer", "2=hard", "--computer=2=easy"}, {_, E, _, _}},  // the last one counts
      {{"--computer", "1", "--computer", "2", "--computer", "3", "--computer", "4"}, {N, N, N, N}},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(std::string(c.Args.back()));
    const CommandLine got = Parse(c.Args);
    EXPECT_EQ(got.What, Action::Run) << got.Error;
    EXPECT_EQ(got.Computers, c.Computers);
  }
  // The seats become computers at their levels; the others stay as they were.
  TSeats seats;
  seats.Seat[0] = TSeatKind::Controller;
  const TSeats with = WithOptions(seats, Parse({"--computer", "2=hard"}));
  EXPECT_EQ(with.Seat[0], TSeatKind::Controller);
  EXPECT_EQ(with.Computer(2), H);
  EXPECT_EQ(with.Computer(3), std::nullopt);

  const std::vector<std::string_view> bad[] = {
      {"--computer"}, {"--computer", "0"}, {"--computer", "5"}, {"--computer", "x"}, {"--computer="},
      {"--computer", "2="}, {"--computer", "2=expert"}, {"--computer", "2=Hard"}, {"--computer", "12"},
      {"--computer", "2:hard"}, {"--computer", "-1"}, {"--computer", "2=hard=easy"}, {"--computer", " 2"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(std::string(args.back()));
    const CommandLine got = Parse(args);
    EXPECT_EQ(got.What, Action::Fail);
    EXPECT_NE(got.Error.find("--computer"), std::string::npos) << got.Error;
  }
  EXPECT_NE(UsageText().find("--computer N[=LEVEL]"), std::string::npos);
}
