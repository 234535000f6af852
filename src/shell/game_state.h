#pragma once
// The one game state: the screens' variables, the high score, the last
// results, and the match while one runs. FormCreate gives most of them
// their start values.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "match/match.h"

// ssWaiting: a machine that joined an online game, between its matches.
enum TScreenState : std::uint8_t { ssMenu = 0, ssMatch = 1, ssCredits = 2, ssResults = 3, ssWaiting = 4,
                                    ssPlayers = 5 };

struct TGameState {
  TScreenState CurrentScreen = ssMenu;
  // Counts every tick; a match counts its own ticks from 1, and this count
  // goes on from there once it ends.
  std::int32_t FrameCount = 0;
  std::int32_t PlayerCount = 0;
  std::int32_t MenuRow = 0;
  std::int32_t MenuColumn = 0;
  std::int32_t LastInputFrame = 0;
  bool ShowFPS = false;
  bool FunnyMode = false;
  bool EnteringName = false;
  // Whether select has been off in a results tick since this name entry began.
  bool NameSelectReleased = false;
  std::int32_t HighScorePixels = 0;
  std::string HighScoreText;  // Windows-1252 bytes
  std::string EnteredName;    // 0..15 characters
  // Of the last match that ran its full time.
  std::int32_t WinnerIndex = 0;
  std::array<TPlayerResult, 4> Results{};
  // The match, from its start to its end.
  std::optional<TMatch> Match;
};
