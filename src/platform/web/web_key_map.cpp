#include "platform/web/web_key_map.h"

#include <array>
#include <utility>

#include "platform/key_names.h"
#include "platform/key_source.h"

namespace {

// Keys named by their place alone.
constexpr std::array<std::pair<std::string_view, int>, 37> kPlaces = {{
    {"Enter", VK_RETURN},        {"NumpadEnter", VK_RETURN},    {"Space", VK_SPACE},
    {"Backspace", VK_BACK},      {"Tab", 9},                    {"Escape", VK_ESCAPE},
    {"ArrowLeft", VK_LEFT},      {"ArrowUp", VK_UP},            {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},      {"ShiftLeft", VK_SHIFT},       {"ShiftRight", VK_SHIFT},
    {"ControlLeft", 17},         {"ControlRight", 17},          {"AltLeft", 18},
    {"AltRight", 18},            {"NumpadMultiply", 106},       {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT}, {"NumpadDecimal", 110},    {"NumpadDivide", 111},
    {"Digit0", '0'},             {"Numpad0", VK_NUMPAD0},       {"F10", VK_F1 + 9},
    {"F11", VK_F1 + 10},         {"F12", VK_F12},
    // Main-block punctuation, by its place whatever the layout prints on it.
    {"Semicolon", VK_OEM_1},     {"Equal", VK_OEM_PLUS},        {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},     {"Period", VK_OEM_PERIOD},     {"Slash", VK_OEM_2},
    {"Backquote", VK_OEM_3},     {"BracketLeft", VK_OEM_4},     {"Backslash", VK_OEM_5},
    {"BracketRight", VK_OEM_6},  {"Quote", VK_OEM_7},
}};

// Whether `key` is one UTF-8 encoded character beyond ASCII.
bool IsOneNonAsciiCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  return length != 0 && key.size() == length;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The digit 1..9 that ends `code` after `prefix`, or 0.
int TrailingDigit(std::string_view code, std::string_view prefix) {
  if (code.size() != prefix.size() + 1 || !StartsWith(code, prefix)) return 0;
  const char d = code.back();
  return d >= '1' && d <= '9' ? d - '0' : 0;
}

}  // namespace

int WebVirtualKey(std::string_view code, std::string_view key) {
  // A Latin letter as the layout labels it, whatever key makes it.
  if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z')))
    return 'A' + ((key[0] | 0x20) - 'a');
  // A letter key of a layout without Latin letters goes by its place, as on
  // Windows; one that makes a sign (AZERTY's comma where M is) names nothing.
  if (code.size() == 4 && StartsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z')
    return IsOneNonAsciiCharacter(key) ? code[3] : 0;
  if (const int d = TrailingDigit(code, "Digit")) return '0' + d;
  if (const int d = TrailingDigit(code, "Numpad")) return VK_NUMPAD0 + d;
  if (const int f = TrailingDigit(code, "F")) return VK_F1 + f - 1;
  for (const auto& [name, vk] : kPlaces)
    if (name == code) return vk;
  return 0;
}

bool WebKeyIsGames(int vk, bool ctrl, bool meta) {
  // F2 opens the Players screen; the other function keys stay the browser's.
  if (vk == 0 || vk == 9 || (vk >= VK_F1 && vk <= VK_F12 && vk != VK_F2) || ctrl || meta) return false;
  return true;
}
