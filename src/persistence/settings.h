#pragma once
// The player's settings and their text form, an INI file:
//
//   [display]
//   scale = 2            the window's enlargement, 1..8
//   fullscreen = false   the whole screen: true or false (also yes/no, on/off, 1/0)
//   scale-mode = fit     how a larger output is filled: fit or integer
//   resizable = false    a window the player may resize: a switch as above
//
// Blank lines and lines starting with '#' or ';' are comments. Names are
// letters, digits, '_', '-' and '.'; known keys match in any case. A line
// that is neither a [section] nor a key = value, and a known key with a bad
// value, are ignored with a warning; the last of a repeated key counts. Keys
// the game does not know are kept and written back, so that what a newer
// version stored survives an older one; comments and ignored lines are not.
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_mode.h"

struct SettingsEntry {
  std::string Section;  // empty before the first [section]
  std::string Key;
  std::string Value;
  bool operator==(const SettingsEntry&) const = default;
};

struct Settings {
  DisplayMode Display;
  std::vector<SettingsEntry> Unknown;  // in the file's order
  bool operator==(const Settings&) const = default;
};

// Reads settings from the text of a file; what it ignores is described in
// `warnings`, one line each ("line 3: ..."), at most ten and then one line
// that counts the rest.
Settings ParseSettings(std::string_view text, std::vector<std::string>& warnings);

// The text a file of these settings holds: a comment, then the entries
// before any section, [display], and the other sections in their order.
std::string FormatSettings(const Settings& settings);
