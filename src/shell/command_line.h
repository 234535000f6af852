#pragma once
// The program's options, as Linux programs have them:
//   --scale N (or --scale=N)  the window N times larger, N = 1..8
//   --fullscreen, --windowed  start on the whole screen, or in the window
//   --resizable, --fixed-size a window the player may resize, or not
//   --scale-mode fit|integer  how a larger output is filled
//   -h, --help, --version
// An option given twice counts the last time. Options stand for the player's
// choice of this run; they win over the remembered settings.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/display_mode.h"

struct CommandLine {
  enum class Action { Run, Help, Version, Fail };
  Action What = Action::Run;
  std::optional<int> Scale;
  std::optional<bool> Fullscreen;
  std::optional<ScaleMode> Scaling;
  std::optional<bool> Resizable;
  std::string Error;  // with Fail: what was wrong, in one line
};

// Reads the arguments after the program's name. Any error wins over --help
// and --version, which win over running.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// The usage, as --help prints it.
std::string UsageText();

// The mode the options ask for, starting from `mode` (the remembered one).
DisplayMode WithOptions(DisplayMode mode, const CommandLine& options);
