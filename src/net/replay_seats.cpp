#include "net/replay_seats.h"

namespace net {

TSeatKind ReplaySeat(const Seat& seat) {
  switch (seat.Kind) {
    case SeatKind::ComputerEasy: return TSeatKind::ComputerEasy;
    case SeatKind::ComputerNormal: return TSeatKind::ComputerNormal;
    case SeatKind::ComputerHard: return TSeatKind::ComputerHard;
    case SeatKind::Human: return TSeatKind::Network;
    case SeatKind::Open: return TSeatKind::Empty;
  }
  return TSeatKind::Empty;
}

SeatKind FromReplaySeat(TSeatKind kind) {
  switch (kind) {
    case TSeatKind::ComputerEasy: return SeatKind::ComputerEasy;
    case TSeatKind::ComputerNormal: return SeatKind::ComputerNormal;
    case TSeatKind::ComputerHard: return SeatKind::ComputerHard;
    case TSeatKind::Network:
    case TSeatKind::Keyboard:
    case TSeatKind::Controller: return SeatKind::Human;
    case TSeatKind::Empty: return SeatKind::Open;
  }
  return SeatKind::Open;
}

}  // namespace net
