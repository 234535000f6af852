#include "net/computer_seat.h"

#include "match/computer_player.h"

namespace net {

TPlayerInput ComputerSeatInput(const TMatch& match, int index, SeatKind kind) {
  switch (kind) {
    case SeatKind::ComputerEasy: return ComputerInput(match, index + 1, TComputerLevel::Easy);
    case SeatKind::ComputerNormal: return ComputerInput(match, index + 1, TComputerLevel::Normal);
    case SeatKind::ComputerHard: return ComputerInput(match, index + 1, TComputerLevel::Hard);
    case SeatKind::Human:
    case SeatKind::Open: break;
  }
  return {};
}

}  // namespace net
