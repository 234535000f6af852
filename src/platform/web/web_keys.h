#pragma once
// The keyboard as the page hears it: keys held down, as virtual-key codes,
// and whether the page has the focus. The run loop feeds it from the
// browser's key and focus events.
#include "platform/key_source.h"

class WebKeys : public KeySource {
 public:
  bool Focused() override { return Focused_; }
  void ReadKeys(KeyStates& down) override { down = Down_; }

  void Press(int vk) {
    if (vk > 0 && vk < 256) Down_[vk] = true;
  }
  void Release(int vk) {
    if (vk > 0 && vk < 256) Down_[vk] = false;
  }
  // A page without the focus hears no key-ups: every key counts as released.
  void SetFocused(bool focused) {
    Focused_ = focused;
    if (!focused) Down_.fill(false);
  }

 private:
  bool Focused_ = false;
  KeyStates Down_{};
};
