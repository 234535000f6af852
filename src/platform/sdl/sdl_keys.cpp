#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include "base/cp1252.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/sdl_video.h"

bool SdlKeys::Focused() { return Video_.Window() && SDL_GetKeyboardFocus() == Video_.Window(); }

void SdlKeys::ReadKeys(KeyStates& down) {
  down.fill(false);
  if (!Focused()) return;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    if (!state[sc]) continue;
    const auto scancode = static_cast<SDL_Scancode>(sc);
    const int vk = VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode));
    if (vk > 0 && vk < int(down.size())) down[vk] = true;
  }
}

std::optional<KeyPress> KeyPressOf(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN) return std::nullopt;
  const int vk = VirtualKeyOf(event.key.keysym.scancode, event.key.keysym.sym);
  if (vk == 0) return std::nullopt;
  return KeyPress{std::uint16_t(vk), (event.key.keysym.mod & KMOD_SHIFT) != 0};
}

std::string SdlKeys::KeyLabel(int vk) const {
  const SDL_Scancode place = PunctuationScancode(vk);
  if (place != SDL_SCANCODE_UNKNOWN) {
    const char* label = SDL_GetKeyName(SDL_GetKeyFromScancode(place));
    if (const auto text = Utf8ToCp1252(label ? label : ""); text && !text->empty()) return *text;
  }
  return KeyName(vk);
}
