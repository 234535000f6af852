#pragma once
// SDL keys as Windows virtual-key codes: letters as the user's layout labels
// them, the other keys by their place on the keyboard.
#include <SDL_keyboard.h>

// The virtual-key code of a key, or 0 for a key the game never names.
// `key` is the layout's key code for the scancode (letters only read it).
int VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode key);
// The place of a main-block punctuation key's code; unknown for the others.
SDL_Scancode PunctuationScancode(int vk);
