#pragma once
// Replay files as the player names them: read for watching, and verified
// with no window (--verify).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "replay/replay.h"

// Reads and decodes the replay at `path` and checks that this game plays it
// as it was recorded (same simulation); otherwise nothing, and error says
// why in one line.
std::optional<TReplay> ReadReplayFile(const std::string& path, std::uint64_t fingerprint, std::string& error);

// Plays the replay at `path` as fast as it can and prints each player's
// census and whether every stored hash matched on `out`, errors on `err`.
// Returns 0 when it plays as recorded, 1 when it does not (naming the first
// tick that differs), 2 when it cannot be read or is no replay of this game.
int VerifyReplayFile(const std::string& path, std::FILE* out, std::FILE* err);
