#pragma once
// The Players screen (F2 on the menu): who plays each seat and with which
// keys. Four rows in the players' colours, each with its seat and its three
// key slots; Reset, Laptop and Back below; a line for what was refused; and
// a live line of the keys held right now, so that a group can find the keys
// its keyboard drops when pressed together.
//
// The mark moves with the direction states and select picks, as on the
// menu, so controllers drive it too. Select on a seat steps through
// keyboard, controller and the computer's levels; on a key slot it listens:
// the first key pressed replaces the slot's keys, the next ones join it, up
// to three, and Escape ends. A key held when listening began binds only
// once it has been let go (the select that started it, say).
#include <array>
#include <optional>
#include <string>

#include "platform/key_source.h"
#include "screens/screens.h"
#include "shell/player_settings.h"

struct TPlayersScreen {
  int Row = 0;     // 0..3 the players, 4 the entries below
  int Column = 0;  // a player's: 0 seat, 1 forward, 2 left, 3 right; below: 0 Reset, 1 Laptop, 2 Back
  std::optional<TKeySlot> Listening;
  int Bound = 0;                 // keys taken since listening began
  KeyStates HeldOver{};          // held when listening began
  bool WaitRelease = false;      // no action until the states are let go
  std::string Message;           // Windows-1252
};

struct TPlayersContext {
  TPlayerChoice& Choice;            // what is remembered
  TSeats& Seats;                    // this run's seats (options win over the choice)
  const KeySource& Labels;
  const KeyStates& Held;            // the keys down now
  std::array<bool, 4> PadSeated{};  // a controller drives the player
};

// Draws the screen and acts on the states; asks for the menu back with
// LeavePlayers.
TScreenRequests PlayersBranch(const TScreenContext& screen, TPlayersScreen& state, const TPlayersContext& players);
// A tap at (x, y): the seat, key slot or entry there takes the mark (none
// while a slot listens). True when the tap found one, which a select picks.
bool PlayersTap(const TScreenContext& screen, TPlayersScreen& state, int x, int y);
// A key press while a slot listens; false when the screen did not take it.
bool PlayersKeyDown(TPlayersScreen& state, const TPlayersContext& players, int vk);
