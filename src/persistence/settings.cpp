#include "persistence/settings.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::string_view kDisplay = "display";
constexpr std::size_t kMaxWarnings = 10;

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// No control characters: a value is written back as one line.
bool IsPrintable(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
  });
}

bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

std::optional<bool> ParseSwitch(std::string_view text) {
  constexpr std::array<std::string_view, 4> on{"true", "yes", "on", "1"}, off{"false", "no", "off", "0"};
  for (std::size_t i = 0; i < on.size(); ++i) {
    if (SameName(text, on[i])) return true;
    if (SameName(text, off[i])) return false;
  }
  return std::nullopt;
}

}  // namespace

Settings ParseSettings(std::string_view text, std::vector<std::string>& warnings) {
  Settings settings;
  std::string section;
  std::size_t ignored = 0;
  auto ignore = [&](int line, const std::string& why) {
    if (++ignored <= kMaxWarnings) warnings.push_back("line " + std::to_string(line) + ": ignored, " + why);
  };
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;

    if (line.front() == '[') {
      const std::string_view name = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : "";
      if (IsName(name))
        section = name;
      else
        ignore(number, "not a [section] name");
      continue;
    }
    const std::size_t equals = line.find('=');
    const std::string_view key = equals == std::string_view::npos ? "" : Trim(line.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? "" : Trim(line.substr(equals + 1));
    if (!IsName(key) || !IsPrintable(value)) {
      ignore(number, "not a key = value line");
      continue;
    }
    if (SameName(section, kDisplay) && SameName(key, "scale")) {
      if (const auto scale = ParseScale(value))
        settings.Display.Scale = *scale;
      else
        ignore(number, "scale must be a whole number from 1 to " + std::to_string(kMaxScale));
    } else if (SameName(section, kDisplay) && SameName(key, "fullscreen")) {
      if (const auto fullscreen = ParseSwitch(value))
        settings.Display.Fullscreen = *fullscreen;
      else
        ignore(number, "fullscreen must be true or false");
    } else if (SameName(section, kDisplay) && SameName(key, "scale-mode")) {
      if (const auto mode = ParseScaleMode(value))
        settings.Display.Scaling = *mode;
      else
        ignore(number, "scale-mode must be fit or integer");
    } else if (SameName(section, kDisplay) && SameName(key, "resizable")) {
      if (const auto resizable = ParseSwitch(value))
        settings.Display.Resizable = *resizable;
      else
        ignore(number, "resizable must be true or false");
    } else {
      settings.Unknown.push_back({section, std::string(key), std::string(value)});
    }
  }
  if (ignored > kMaxWarnings)
    warnings.push_back("and " + std::to_string(ignored - kMaxWarnings) + " more lines ignored");
  return settings;
}

std::string FormatSettings(const Settings& settings) {
  std::string text =
      "# Smudgeclash settings: the last choice of display.\n"
      "# The game writes this file again whenever that choice changes.\n";
  auto entries = [&](auto inSection) {
    for (const SettingsEntry& e : settings.Unknown)
      if (inSection(e.Section)) text += e.Key + " = " + e.Value + "\n";
  };
  entries([](const std::string& s) { return s.empty(); });
  text += "[display]\n";
  text += "scale = " + std::to_string(settings.Display.Scale) + "\n";
  text += std::string("fullscreen = ") + (settings.Display.Fullscreen ? "true" : "false") + "\n";
  text += "scale-mode = " + std::string(ScaleModeName(settings.Display.Scaling)) + "\n";
  text += std::string("resizable = ") + (settings.Display.Resizable ? "true" : "false") + "\n";
  entries([](const std::string& s) { return SameName(s, kDisplay); });
  std::vector<std::string> done;
  for (const SettingsEntry& e : settings.Unknown) {
    if (e.Section.empty() || SameName(e.Section, kDisplay) ||
        std::find(done.begin(), done.end(), e.Section) != done.end())
      continue;
    done.push_back(e.Section);
    text += "\n[" + e.Section + "]\n";
    entries([&](const std::string& s) { return s == e.Section; });
  }
  return text;
}
