#pragma once
// The game's own names of the keys it can read, one per virtual-key code:
// what settings.ini stores, and what the screen shows when the platform
// knows no label of the user's layout. Letters and digits are themselves,
// the other keys are named as on a US keyboard ("Up", "Keypad +", ";").
#include <optional>
#include <string>
#include <string_view>

// The key's name, or empty for a code the game never reads.
std::string KeyName(int vk);
// The code of a name (any case), or nothing.
std::optional<int> KeyOfName(std::string_view name);

// Main-block punctuation, by its place on a US keyboard, as Windows numbers it.
enum : int {
  VK_OEM_1 = 186,       // ;
  VK_OEM_PLUS = 187,    // =
  VK_OEM_COMMA = 188,   // ,
  VK_OEM_MINUS = 189,   // -
  VK_OEM_PERIOD = 190,  // .
  VK_OEM_2 = 191,       // /
  VK_OEM_3 = 192,       // `
  VK_OEM_4 = 219,       // [
  VK_OEM_5 = 220,       // backslash
  VK_OEM_6 = 221,       // ]
  VK_OEM_7 = 222,       // '
};
