#pragma once
// The players' choices in settings.ini, one section each:
//
//   [player1]
//   forward = Up, Down   the keys, by the game's names (platform/key_names.h)
//   left = Left, Enter
//   right = Right
//   seat = keyboard      or controller, computer-easy, computer-normal, computer-hard
//
// A missing key keeps its default. A name the game does not know, a key it
// keeps for itself, or a fourth key is dropped with a warning; so is a key
// that an earlier line of the file gave to another slot (the first keeps it).
// A key the file gives a slot is taken away from a slot that only had it by
// default. Writing changes only what differs from the file: a value the file
// holds is replaced where it stands, and only values other than the defaults
// are added.
#include <string>
#include <vector>

#include "persistence/settings.h"
#include "shell/key_bindings.h"
#include "shell/seats.h"

struct TPlayerChoice {
  TKeyBindings Keys = DefaultKeyBindings();
  TSeats Seats;
  bool operator==(const TPlayerChoice&) const = default;
};

TPlayerChoice ReadPlayerChoice(const Settings& settings, std::vector<std::string>& warnings);
void WritePlayerChoice(Settings& settings, const TPlayerChoice& choice);

// A slot's keys as the file writes them: "Up, Down".
std::string KeyList(const TSlotKeys& keys);
