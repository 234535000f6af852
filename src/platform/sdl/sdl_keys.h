#pragma once
// The real keyboard through SDL, as Windows virtual-key codes.
#include <cstdint>
#include <optional>

#include "platform/key_source.h"

class SdlVideo;
union SDL_Event;

class SdlKeys : public KeySource {
 public:
  explicit SdlKeys(SdlVideo& video) : Video_(video) {}
  bool Focused() override;
  void ReadKeys(KeyStates& down) override;
  // Punctuation as the layout prints it ("Ö" where a US keyboard has ";").
  std::string KeyLabel(int vk) const override;

 private:
  SdlVideo& Video_;
};

// A key press for the form's key-down handler: the key and the Shift state.
struct KeyPress {
  std::uint16_t Key = 0;
  bool Shift = false;
};
// The press that a key-down event (auto-repeats included) stands for, if it
// is a key the game can name.
std::optional<KeyPress> KeyPressOf(const SDL_Event& event);
