#pragma once
// Where an online game is, as a player types it after --join, --watch or
// --create, and as the page passes its own server.
#include <string>
#include <string_view>

#include "shell/command_line.h"

// Whether the options ask for an online game at all.
bool WantsOnline(const CommandLine& options);

// "HOST[:PORT][/CODE]" as the player types it (a pasted http:// or ws:// link
// too), as the WebSocket address of its game: ws://HOST:PORT/play, or
// /play/CODE on a public relay. Empty when it is no plain address, so that
// nothing else is ever passed on.
std::string GameUrl(const std::string& address, int defaultPort);

// The game's address in a ws:// URL that GameUrl made, as players are shown
// it: "HOST:PORT", with "/CODE" when it names a room.
std::string GameWhere(const std::string& url);
