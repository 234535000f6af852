#pragma once
// The screens outside a match. Each draws its images, then its texts, then
// reads the action states, and asks the shell for what it cannot do itself:
// a match, a save, the end of the program, a click.
#include <array>
#include <string>

#include "platform/color.h"

class TDXDraw;
class TDXImageList;
class TDXInput;
struct TGameState;

struct TScreenContext {
  TGameState& Game;
  const TDXInput& Input;
  const TDXImageList& Images;
  TDXDraw& Display;
};

// What a screen asks the shell to carry out, in this order.
struct TScreenRequests {
  bool StartMatch = false;         // of Game.PlayerCount players, Game.FunnyMode
  bool SaveRecord = false;         // HighScoreText and HighScorePixels
  bool SpaceSelectsAgain = false;  // select's first key back to Space
  bool Click = false;              // the sound "click"
  bool Quit = false;
  bool LeaveOnline = false;        // leave the online game for the menu
  bool LeavePlayers = false;       // the Players screen's way back to the menu
};

// What the waiting screen of an online game shows.
struct TWaitingSeat {
  enum Kind { Open, You, Person, Computer } Who = Open;
  bool Away = false;  // a person whose machine went silent
};
struct TWaitingInfo {
  std::string Title;   // "Online game at 192.168.1.5:7777"
  std::array<TWaitingSeat, 4> Seats{};
  std::string Status;  // waiting, or why the game cannot be joined
};

TScreenRequests MenuBranch(const TScreenContext& screen);
TScreenRequests CreditsBranch(const TScreenContext& screen);
TScreenRequests ResultsStep(const TScreenContext& screen);
TScreenRequests WaitingBranch(const TScreenContext& screen, const TWaitingInfo& info);

// A tap at (x, y) of the frame on a screen: the item there, or the nearest
// within reach, takes the mark. True when the tap found an item, which a
// select then chooses.
bool MenuTap(const TScreenContext& screen, int x, int y);
bool CreditsTap(const TScreenContext& screen, int x, int y);
bool ResultsTap(const TScreenContext& screen, int x, int y);
bool WaitingTap(const TScreenContext& screen, int x, int y);

// The results colour of a player: each byte scaled and rounded half to even.
TColor ScaleColor(TColor colour, double factor);
// The percentage with one decimal, exact halves away from zero, with the
// decimal separator of the LC_NUMERIC locale.
std::string FormatPercent1(double percent);
// The results line of player 1..4: "Player 2: 41.3%", with " (Winner)" for
// the winner of a match of two or more.
std::string ResultsLine(const TGameState& game, int player);
