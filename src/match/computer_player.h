#pragma once
// Computer players: what a computer holds in the next tick, chosen from what
// a player could see of the match (the paint on the floor, the brushes, the
// power-up, the clocks) and nothing else: never the random generator, never
// the future. A choice is a pure function of the match, the seat and the
// level, so it is the same on every machine and build and after any
// restore, and a replay needs only the inputs it chose. A computer keeps no
// memory of its own: between its choices it holds what the match says it
// held last (LastInputs), and its whims come from a hash of the match's
// seed, the tick and the seat.
#include "match/match.h"
#include "match/seat.h"

// What computer `player` (1..match.PlayerCount) holds in the match's next tick.
TPlayerInput ComputerInput(const TMatch& match, int player, TComputerLevel level);

// The same for seat `index` (0..3) when `kind` is a computer's; nothing for
// anyone else's. Online, the relay confirms it and every machine predicts
// it alike.
TPlayerInput ComputerSeatInput(const TMatch& match, int index, TSeatKind kind);
