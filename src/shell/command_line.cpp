#include "shell/command_line.h"

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  bool help = false, version = false;
  auto fail = [&](std::string error) {
    if (result.Error.empty()) result.Error = std::move(error);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    // A value given as --name=value or as the next argument; none when missing.
    const bool attached = equals != std::string_view::npos;
    auto value = [&]() -> std::optional<std::string_view> {
      if (attached) return arg.substr(equals + 1);
      if (i + 1 < args.size()) return args[++i];
      fail("option '" + std::string(name) + "' needs a value");
      return std::nullopt;
    };
    if (name == "--scale") {
      if (const auto text = value()) {
        if (const auto scale = ParseScale(*text))
          result.Scale = scale;
        else
          fail("--scale takes a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" +
               std::string(*text) + "'");
      }
      continue;
    }
    if (name == "--scale-mode") {
      if (const auto text = value()) {
        if (const auto mode = ParseScaleMode(*text))
          result.Scaling = mode;
        else
          fail("--scale-mode takes fit or integer, not '" + std::string(*text) + "'");
      }
      continue;
    }
    const bool known = name == "--fullscreen" || name == "--windowed" || name == "--resizable" ||
                       name == "--fixed-size" || name == "--help" || name == "--version" || name == "-h";
    if (!arg.starts_with("-")) {
      fail("unexpected argument '" + std::string(arg) + "'");
    } else if (!known) {
      fail("unrecognised option '" + std::string(arg) + "'");
    } else if (attached) {
      fail("option '" + std::string(name) + "' takes no value");
    } else if (name == "--fullscreen" || name == "--windowed") {
      result.Fullscreen = name == "--fullscreen";
    } else if (name == "--resizable" || name == "--fixed-size") {
      result.Resizable = name == "--resizable";
    } else if (name == "--version") {
      version = true;
    } else {
      help = true;
    }
  }
  if (!result.Error.empty())
    result.What = CommandLine::Action::Fail;
  else if (help)
    result.What = CommandLine::Action::Help;
  else if (version)
    result.What = CommandLine::Action::Version;
  return result;
}

std::string UsageText() {
  return "Usage: smudgeclash [OPTION]...\n"
         "An arcade game for one to four players on one keyboard: paint the floor.\n"
         "\n"
         "  --scale N          show the game N times larger in its window (N = 1..8)\n"
         "  --fullscreen       start on the whole screen\n"
         "  --windowed         start in the window\n"
         "  --resizable        a window that may be resized and maximised\n"
         "  --fixed-size       a window of a fixed size, as the plain game has\n"
         "  --scale-mode MODE  how the whole screen or a larger window is filled:\n"
         "                       fit      as large as fits, sharp and even (the default)\n"
         "                       integer  by the largest whole factor, square pixels\n"
         "  -h, --help         show this help and exit\n"
         "      --version      show the version and exit\n"
         "\n"
         "F11 switches between the window and the whole screen while the game runs.\n"
         "The last display choice is remembered in\n"
         "$XDG_CONFIG_HOME/smudgeclash/settings.ini (~/.config/smudgeclash/settings.ini);\n"
         "options win over it.\n";
}

DisplayMode WithOptions(DisplayMode mode, const CommandLine& options) {
  if (options.Scale) mode.Scale = *options.Scale;
  if (options.Fullscreen) mode.Fullscreen = *options.Fullscreen;
  if (options.Scaling) mode.Scaling = *options.Scaling;
  if (options.Resizable) mode.Resizable = *options.Resizable;
  return mode;
}
