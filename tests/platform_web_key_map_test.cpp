// Browser keys as Windows virtual-key codes, the same as the desktop's for
// the same key on the same layout.
#include <gtest/gtest.h>

#include "platform/key_names.h"
#include "platform/key_source.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/web/web_key_map.h"

TEST(WebVirtualKeys, SameCodesAsTheDesktopForTheSameKeys) {
  struct Case {
    const char* What;
    const char* Code;  // KeyboardEvent.code
    const char* Key;   // KeyboardEvent.key
    SDL_Scancode Scancode;
    SDL_Keycode Keycode;
    int Vk;
  };
  const Case cases[] = {
      {"A on QWERTY", "KeyA", "a", SDL_SCANCODE_A, SDLK_a, 'A'},
      {"A with Shift", "KeyA", "A", SDL_SCANCODE_A, SDLK_a, 'A'},
      {"the A key of AZERTY sits where Q is", "KeyQ", "a", SDL_SCANCODE_Q, SDLK_a, 'A'},
      {"Z of QWERTZ sits where Y is", "KeyY", "z", SDL_SCANCODE_Y, SDLK_z, 'Z'},
      {"AZERTY's M sits where the semicolon is", "Semicolon", "m", SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},
      {"AZERTY's comma where M is names no letter", "KeyM", ",", SDL_SCANCODE_M, SDLK_COMMA, 0},
      {"a Cyrillic letter goes by place", "KeyF", "\xD0\xB0", SDL_SCANCODE_F, SDL_Keycode(0x0430), 'F'},
      {"digit 1 on AZERTY types &", "Digit1", "&", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
      {"digit 9", "Digit9", "9", SDL_SCANCODE_9, SDLK_9, '9'},
      {"digit 0", "Digit0", "0", SDL_SCANCODE_0, SDLK_0, '0'},
      {"keypad 0", "Numpad0", "0", SDL_SCANCODE_KP_0, SDLK_KP_0, VK_NUMPAD0},
      {"keypad 8 without Num Lock", "Numpad8", "ArrowUp", SDL_SCANCODE_KP_8, SDLK_KP_8, VK_NUMPAD8},
      {"keypad 9", "Numpad9", "9", SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
      {"keypad +", "NumpadAdd", "+", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, VK_ADD},
      {"keypad -", "NumpadSubtract", "-", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, VK_SUBTRACT},
      {"Enter", "Enter", "Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
      {"keypad Enter", "NumpadEnter", "Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
      {"Space", "Space", " ", SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
      {"Backspace", "Backspace", "Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, VK_BACK},
      {"Escape", "Escape", "Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
      {"Left", "ArrowLeft", "ArrowLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT},
      {"Up", "ArrowUp", "ArrowUp", SDL_SCANCODE_UP, SDLK_UP, VK_UP},
      {"Right", "ArrowRight", "ArrowRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, VK_RIGHT},
      {"Down", "ArrowDown", "ArrowDown", SDL_SCANCODE_DOWN, SDLK_DOWN, VK_DOWN},
      {"F1", "F1", "F1", SDL_SCANCODE_F1, SDLK_F1, VK_F1},
      {"F2", "F2", "F2", SDL_SCANCODE_F2, SDLK_F2, VK_F2},
      {"F10", "F10", "F10", SDL_SCANCODE_F10, SDLK_F10, VK_F1 + 9},
      {"F12", "F12", "F12", SDL_SCANCODE_F12, SDLK_F12, VK_F12},
      {"left Shift", "ShiftLeft", "Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_SHIFT},
      {"right Shift", "ShiftRight", "Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, VK_SHIFT},
      {"Print Screen", "PrintScreen", "PrintScreen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0},
      {"F13", "F13", "F13", SDL_SCANCODE_F13, SDLK_F13, 0},
      {"semicolon", "Semicolon", ";", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, VK_OEM_1},
      {"German \xC3\xB6 where the semicolon is", "Semicolon", "\xC3\xB6", SDL_SCANCODE_SEMICOLON, SDL_Keycode(0xF6),
       VK_OEM_1},
      {"quote", "Quote", "'", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, VK_OEM_7},
      {"comma", "Comma", ",", SDL_SCANCODE_COMMA, SDLK_COMMA, VK_OEM_COMMA},
      {"right bracket", "BracketRight", "]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, VK_OEM_6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WebVirtualKey(c.Code, c.Key), c.Vk) << c.What;
    EXPECT_EQ(VirtualKeyOf(c.Scancode, c.Keycode), c.Vk) << c.What << " (desktop)";
  }
  // What only a browser reports.
  EXPECT_EQ(WebVirtualKey("", "x"), 'X') << "a virtual keyboard's letter";
  EXPECT_EQ(WebVirtualKey("", "Unidentified"), 0);
  EXPECT_EQ(WebVirtualKey("MetaLeft", "Meta"), 0);
}

TEST(WebVirtualKeys, TheGamesKeysNeverReachThePage) {
  struct Case {
    int Vk;
    bool Ctrl, Meta, Games;
  };
  const Case cases[] = {
      {VK_UP, false, false, true},     {VK_DOWN, false, false, true},  {VK_SPACE, false, false, true},
      {VK_BACK, false, false, true},   {VK_NUMPAD8, false, false, true}, {VK_ADD, false, false, true},
      {'A', false, false, true},       {VK_RETURN, false, false, true}, {VK_LEFT, false, false, true},
      {'R', true, false, false},       {'W', false, true, false},       {VK_F1 + 4, false, false, false},
      {VK_F12, false, false, false},   {VK_F2, false, false, true},     {VK_OEM_1, false, false, true},   {9, false, false, false},        {0, false, false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(WebKeyIsGames(c.Vk, c.Ctrl, c.Meta), c.Games) << c.Vk;
}
