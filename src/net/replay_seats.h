#pragma once
// A seat at the relay's table as a replay names it, and back: every machine
// records the same seats, and a rejoining machine rebuilds the table from a
// replay of the match so far.
#include "net/protocol.h"
#include "replay/replay.h"

namespace net {

TSeatKind ReplaySeat(const Seat& seat);
SeatKind FromReplaySeat(TSeatKind kind);

}  // namespace net
