#pragma once
// The one game state: every program-wide variable of the game, with its start
// value from program load. FormCreate gives most of them their start values.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "match/player.h"
#include "match/power_up.h"

enum TScreenState : std::uint8_t { ssMenu = 0, ssMatch = 1, ssCredits = 2, ssResults = 3 };

struct TPlayerResult {
  std::int32_t PixelCount = 0;
  double Percent = 0.0;
};

struct TGameState {
  TScreenState CurrentScreen = ssMenu;
  std::int32_t FrameCount = 0;
  std::int32_t PlayerCount = 0;
  std::int32_t MatchSeconds = 0;
  std::int32_t PowerUpSeconds = 0;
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
  std::int32_t WinnerIndex = 0;
  // Players 1..4 at index 0..3; live only from StartMatch to EndMatch.
  std::array<std::unique_ptr<TPlayer>, 4> Players;
  // The one power-up on the floor, or none.
  std::unique_ptr<TPowerUp> CurrentPowerUp;
  std::array<TPlayerResult, 4> Results{};
};
