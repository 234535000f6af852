#include "platform/key_names.h"

#include <utility>

#include "platform/key_source.h"

namespace {

constexpr std::pair<int, std::string_view> kNamed[] = {
    {VK_BACK, "Backspace"},    {9, "Tab"},
    {VK_RETURN, "Enter"},      {VK_SHIFT, "Shift"},
    {17, "Ctrl"},              {18, "Alt"},
    {VK_ESCAPE, "Escape"},     {VK_SPACE, "Space"},
    {VK_LEFT, "Left"},         {VK_UP, "Up"},
    {VK_RIGHT, "Right"},       {VK_DOWN, "Down"},
    {106, "Keypad *"},         {VK_ADD, "Keypad +"},
    {VK_SUBTRACT, "Keypad -"}, {110, "Keypad ."},
    {111, "Keypad /"},         {VK_OEM_1, ";"},
    // A comma would split the lists of settings.ini.
    {VK_OEM_PLUS, "="},        {VK_OEM_COMMA, "Comma"},
    {VK_OEM_MINUS, "-"},       {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},           {VK_OEM_3, "`"},
    {VK_OEM_4, "["},           {VK_OEM_5, "\\"},
    {VK_OEM_6, "]"},           {VK_OEM_7, "'"},
};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string KeyName(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return "Keypad " + std::string(1, char('0' + vk - VK_NUMPAD0));
  if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
  for (const auto& [code, name] : kNamed)
    if (code == vk) return std::string(name);
  return {};
}

std::optional<int> KeyOfName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (int vk = 1; vk < 256; ++vk)
    if (SameText(KeyName(vk), name)) return vk;
  return std::nullopt;
}
