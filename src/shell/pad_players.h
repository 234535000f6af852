#pragma once
// The players' game controllers: which controller drives which player, and
// the action states each one holds, the same states the keys turn on.
//
// Up to four controllers take part. The first connected drives player 1, the
// next player 2, and so on; a controller keeps its player while it stays
// connected, and a player whose controller is pulled out goes to the next
// controller plugged in (the lowest free player first). A fifth controller
// drives nobody, also after a player is freed; plugging it in again then
// seats it.
//
// Each controller drives its own player and, like the keys, the menus:
//   turn left / right   D-pad left / right, or the left stick left / right
//   forward             A, the right trigger, or D-pad / left stick up
//   menus               D-pad or left stick moves the mark, A selects
//   B or Back           a press stands for Escape (never on the main menu)
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/dx_input.h"
#include "platform/pad_source.h"

class PadPlayers {
 public:
  static constexpr int MaxPads = 4;
  // A stick counts as pushed in a direction beyond this far along its axis:
  // sin 22.5 degrees of full travel, so a full push divides into eight equal
  // directions, and a worn stick's drift stays inside.
  static constexpr int StickDeadZone = 12540;
  // The right trigger counts as pulled beyond a quarter of its travel.
  static constexpr int TriggerDeadZone = 8192;

  explicit PadPlayers(PadSource& source) : Source_(source) {}

  // Reads the controllers: seats the new ones, frees the players of those
  // pulled out, and works out what the seated ones hold and press.
  void Update();

  // The controller driving player 1..4, if any.
  std::optional<std::int32_t> PadOf(int player) const;
  // The action states the seated controllers hold, as of the last update.
  const TDXInput::StateSet& Held() const { return Held_; }
  // Whether a seated controller's B or Back went down before the last update.
  bool BackPressed() const { return BackPressed_; }

  // An A held now selects only once it has been let go, from Held() on: the
  // A that drove a player forward to the end of a match must neither skip
  // the results nor, after B, start the next match at once.
  void HoldOverSelect();

 private:
  // Works out Held() and BackPressed() from the controllers as last read.
  void MapHeld();

  PadSource& Source_;
  std::array<std::optional<std::int32_t>, MaxPads> Seats_{};
  std::vector<PadState> Pads_;                // as last read
  std::vector<std::int32_t> SelectHeldOver_;  // whose A must be let go first
  TDXInput::StateSet Held_{};
  bool BackPressed_ = false;
};
