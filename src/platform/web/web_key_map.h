#pragma once
// Browser keys as Windows virtual-key codes: letters as the user's layout
// labels them (the event's key), the other keys by their place on the
// keyboard (the event's code), as on the desktop.
#include <string_view>

// The virtual-key code of a key event, or 0 for a key the game never names.
// `code` is KeyboardEvent.code ("KeyQ", "ArrowUp", "Numpad8"), `key` is
// KeyboardEvent.key ("a", "A", "ArrowUp", "ф").
int WebVirtualKey(std::string_view code, std::string_view key);

// Whether the page must not act on the key (scroll, go back, move the focus)
// because the game uses it: every key the game names, except the function
// keys but F2, Tab, and anything pressed with Ctrl or Meta (the browser's shortcuts).
bool WebKeyIsGames(int vk, bool ctrl, bool meta);
