#pragma once
// The computer player as online play runs it: the relay for the input it
// confirms, and every machine for the input it predicts, for a seat that is
// the computer's (one nobody took, or one whose player went away). The same
// pure function everywhere, so every machine plays such a seat alike.
#include "match/match.h"
#include "net/protocol.h"

namespace net {

// What the computer holds in the next tick for seat `index` (0..3), at the
// level `kind` names; nothing for a seat that is not a computer's.
TPlayerInput ComputerSeatInput(const TMatch& match, int index, SeatKind kind);

}  // namespace net
