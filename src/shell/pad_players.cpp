#include "shell/pad_players.h"

#include <algorithm>

#include "shell/input_bindings.h"

namespace {

const PadState* Find(const std::vector<PadState>& pads, std::int32_t id) {
  auto it = std::find_if(pads.begin(), pads.end(), [id](const PadState& pad) { return pad.Id == id; });
  return it == pads.end() ? nullptr : &*it;
}

bool Listed(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void PadPlayers::Update() {
  std::vector<PadState> pads;
  Source_.ReadPads(pads);

  for (auto& seat : Seats_)
    if (seat && !Find(pads, *seat)) seat.reset();
  // Only controllers new since the last read take a free player, so one that
  // was left out stays out while it is connected.
  for (const PadState& pad : pads) {
    if (Find(Pads_, pad.Id)) continue;
    auto free = std::find(Seats_.begin(), Seats_.end(), std::nullopt);
    if (free != Seats_.end()) *free = pad.Id;
  }
  Pads_ = std::move(pads);
  std::erase_if(SelectHeldOver_, [this](std::int32_t id) {
    const PadState* pad = Find(Pads_, id);
    return !pad || !pad->Held[PadA];
  });

  MapHeld();
}

void PadPlayers::MapHeld() {
  Held_.fill(false);
  BackPressed_ = false;
  for (int player = 1; player <= MaxPads; ++player) {
    const auto& seat = Seats_[std::size_t(player - 1)];
    if (!seat) continue;
    const PadState& pad = *Find(Pads_, *seat);  // seats hold only listed controllers
    const auto& held = pad.Held;
    const int x = pad.Axes[PadLeftX];
    const int y = pad.Axes[PadLeftY];
    const bool up = held[PadDpadUp] || y < -StickDeadZone;
    const bool down = held[PadDpadDown] || y > StickDeadZone;
    const bool left = held[PadDpadLeft] || x < -StickDeadZone;
    const bool right = held[PadDpadRight] || x > StickDeadZone;
    const bool a = held[PadA];

    Held_[isUp] |= up;
    Held_[isDown] |= down;
    Held_[isLeft] |= left;
    Held_[isRight] |= right;
    Held_[isSelect] |= a && !Listed(SelectHeldOver_, pad.Id);
    Held_[ForwardState(player)] |= a || up || pad.Axes[PadTriggerRight] > TriggerDeadZone;
    Held_[TurnLeftState(player)] |= left;
    Held_[TurnRightState(player)] |= right;
    BackPressed_ |= pad.Pressed[PadB] || pad.Pressed[PadBack];
  }
}

std::optional<std::int32_t> PadPlayers::PadOf(int player) const {
  if (player < 1 || player > MaxPads) return std::nullopt;
  return Seats_[std::size_t(player - 1)];
}

void PadPlayers::HoldOverSelect() {
  for (const PadState& pad : Pads_)
    if (pad.Held[PadA] && !Listed(SelectHeldOver_, pad.Id)) SelectHeldOver_.push_back(pad.Id);
  MapHeld();
}
