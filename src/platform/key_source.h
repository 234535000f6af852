#pragma once
// Where the keyboard state comes from: the real keyboard through SDL, or a
// scripted set of held keys in tests.
#include <array>
#include <string>

#include "platform/key_names.h"

// Windows virtual-key codes the game and its platform layer speak.
enum : int {
  VK_BACK = 8, VK_RETURN = 13, VK_SHIFT = 16, VK_ESCAPE = 27, VK_SPACE = 32,
  VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
  VK_NUMPAD0 = 96, VK_NUMPAD2 = 98, VK_NUMPAD4 = 100, VK_NUMPAD6 = 102, VK_NUMPAD8 = 104,
  VK_ADD = 107, VK_SUBTRACT = 109, VK_F1 = 112, VK_F2 = 113, VK_F12 = 123,
};

using KeyStates = std::array<bool, 256>;  // indexed by virtual-key code

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Whether the main window has the keyboard focus.
  virtual bool Focused() = 0;
  // The state of every key at once; true means held down.
  virtual void ReadKeys(KeyStates& down) = 0;
  // What the user's layout prints on the key, in Windows-1252; the game's
  // own name where the platform knows no better.
  virtual std::string KeyLabel(int vk) const { return KeyName(vk); }
};
