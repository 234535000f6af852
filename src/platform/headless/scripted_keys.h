#pragma once
// Held keys set by a test, and the focus.
#include "platform/key_source.h"

class ScriptedKeys : public KeySource {
 public:
  bool Focused() override { return HasFocus; }
  void ReadKeys(KeyStates& down) override { down = Down; }

  void Press(int vk) { if (vk >= 0 && vk < 256) Down[vk] = true; }
  void Release(int vk) { if (vk >= 0 && vk < 256) Down[vk] = false; }
  void ReleaseAll() { Down.fill(false); }

  bool HasFocus = true;
  KeyStates Down{};
};
