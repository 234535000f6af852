// SDL keys as Windows virtual-key codes.
#include <gtest/gtest.h>

#include "platform/key_source.h"
#include "platform/sdl/sdl_key_map.h"

TEST(VirtualKeys, MapLettersByLayoutAndOtherKeysByPlace) {
  struct Case {
    const char* What;
    SDL_Scancode Scancode;
    SDL_Keycode Key;
    int Vk;
  };
  const Case cases[] = {
      {"A on QWERTY", SDL_SCANCODE_A, SDLK_a, 'A'},
      {"Z on QWERTY", SDL_SCANCODE_Z, SDLK_z, 'Z'},
      {"the A key of AZERTY sits where Q is", SDL_SCANCODE_Q, SDLK_a, 'A'},
      {"Z of QWERTZ sits where Y is", SDL_SCANCODE_Y, SDLK_z, 'Z'},
      {"AZERTY's comma where M is names no letter", SDL_SCANCODE_M, SDLK_COMMA, 0},
      {"a Cyrillic letter goes by place", SDL_SCANCODE_F, SDL_Keycode(0x0430), 'F'},
      {"digit 1 on AZERTY types &", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
      {"digit 9", SDL_SCANCODE_9, SDLK_9, '9'},
      {"digit 0", SDL_SCANCODE_0, SDLK_0, '0'},
      {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, VK_NUMPAD0},
      {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, VK_NUMPAD8},
      {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
      {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, VK_ADD},
      {"keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, VK_SUBTRACT},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, VK_BACK},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, VK_UP},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, VK_RIGHT},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, VK_DOWN},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, VK_F1},
      {"F2", SDL_SCANCODE_F2, SDLK_F2, VK_F2},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, VK_F12},
      {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_SHIFT},
      {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, VK_SHIFT},
      {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0},
      {"F13", SDL_SCANCODE_F13, SDLK_F13, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.Scancode, c.Key), c.Vk) << c.What;
}
