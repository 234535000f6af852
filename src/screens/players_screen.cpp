#include "screens/players_screen.h"

#include <algorithm>

#include "assets/catalogue_index.h"
#include "match/player.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"
#include "platform/dx_input.h"
#include "screens/screen_style.h"
#include "shell/input_bindings.h"

namespace {

constexpr int kEntriesRow = 4;
constexpr int kColumnX[] = {60, 150, 280, 400, 515};  // player, seat, forward, left, right
constexpr int kHeaderY = 165;
constexpr int kRowY = 185;
constexpr int kRowPitch = 20;
constexpr int kEntriesY = 272;
constexpr int kEntryX[] = {60, 150, 250};
constexpr const char* kEntries[] = {"Reset", "Laptop", "Back"};
constexpr int kMessageY = 295;
constexpr int kHeldY = 318;

constexpr const char* kActionNames[] = {"forward", "turn left", "turn right"};

// Keyboard, controller, then the computer from easy to hard, and round.
TSeatKind NextSeat(TSeatKind seat) {
  switch (seat) {
    case TSeatKind::Keyboard: return TSeatKind::Controller;
    case TSeatKind::Controller: return TSeatKind::ComputerEasy;
    case TSeatKind::ComputerEasy: return TSeatKind::ComputerNormal;
    case TSeatKind::ComputerNormal: return TSeatKind::ComputerHard;
    default: return TSeatKind::Keyboard;
  }
}

std::string SeatText(TSeatKind seat, bool padSeated) {
  if (const auto level = ComputerLevelOf(seat)) return "Computer, " + std::string(ComputerLevelName(*level));
  if (seat == TSeatKind::Controller) return padSeated ? "Controller" : "Controller (none)";
  return padSeated ? "Keyboard + pad" : "Keyboard";
}

std::string Labels(const TSlotKeys& keys, const KeySource& labels) {
  std::string text;
  for (int vk : keys) {
    if (vk == 0) continue;
    if (!text.empty()) text += ", ";
    text += labels.KeyLabel(vk);
  }
  return text.empty() ? "-" : text;
}

std::string SlotText(TKeySlot slot) {
  return "player " + std::to_string(slot.Player) + "'s " + kActionNames[std::size_t(slot.Action)];
}

void Draw(const TScreenContext& screen, const TPlayersScreen& state, const TPlayersContext& players) {
  screen.Images.Draw(screen.Display.FrameSurface, 0, 0, imgBG4);
  TextCanvas& canvas = screen.Display.Canvas();
  canvas.Acquire();
  SetScreenFont(canvas);
  canvas.FontSize = 12;
  constexpr const char* kHeaders[] = {"Player", "Seat", "Forward", "Turn left", "Turn right"};
  for (std::size_t c = 0; c < 5; ++c) canvas.TextOut(kColumnX[c], kHeaderY, kHeaders[c]);
  for (int player = 1; player <= 4; ++player) {
    const int y = kRowY + kRowPitch * (player - 1);
    // Darker than on the results screen: small letters on the stone.
    canvas.FontColor = ScaleColor(PlayerColors[std::size_t(player)], 0.7);
    canvas.TextOut(kColumnX[0], y, "Player " + std::to_string(player));
    canvas.TextOut(kColumnX[1], y,
                   SeatText(players.Choice.Seats.Seat[std::size_t(player - 1)], players.PadSeated[std::size_t(player - 1)]));
    for (int a = 0; a < 3; ++a) {
      const TKeySlot slot{player, TKeyAction(a)};
      std::string text = Labels(players.Choice.Keys.Of(slot), players.Labels);
      if (state.Listening == slot) text = state.Bound == 0 ? "?" : text + ", ?";
      canvas.TextOut(kColumnX[a + 2], y, text);
    }
  }
  canvas.FontColor = clBlack;
  for (std::size_t e = 0; e < 3; ++e) canvas.TextOut(kEntryX[e], kEntriesY, kEntries[e]);
  canvas.TextOut(kColumnX[0], kMessageY, state.Message);

  std::string held;
  for (int vk = 1; vk < int(players.Held.size()); ++vk) {
    if (!players.Held[std::size_t(vk)] || KeyName(vk).empty()) continue;
    held += held.empty() ? "" : ", ";
    held += players.Labels.KeyLabel(vk);
  }
  canvas.TextOut(kColumnX[0], kHeldY, "Keys held now: " + held);

  if (state.Row == kEntriesRow)
    DrawCursorMark(canvas, kEntryX[state.Column], kEntriesY);
  else
    DrawCursorMark(canvas, kColumnX[state.Column + 1], kRowY + kRowPitch * state.Row);
  canvas.Release();
}

}  // namespace

TScreenRequests PlayersBranch(const TScreenContext& screen, TPlayersScreen& state, const TPlayersContext& players) {
  for (std::size_t vk = 0; vk < state.HeldOver.size(); ++vk)
    if (!players.Held[vk]) state.HeldOver[vk] = false;
  Draw(screen, state, players);

  TGameState& game = screen.Game;
  TScreenRequests asks;
  if (state.Listening) return asks;
  const TDXInput& input = screen.Input;
  if (state.WaitRelease) {
    const bool any = input.States(isUp) || input.States(isDown) || input.States(isLeft) ||
                     input.States(isRight) || input.States(isSelect);
    if (any) return asks;
    state.WaitRelease = false;
  }
  const auto wanted = [&](int s) { return input.States(s) && DebounceHolds(game); };
  const int columns = state.Row == kEntriesRow ? 3 : 4;
  const auto taken = [&] {
    game.LastInputFrame = game.FrameCount;
    asks.Click = true;
  };
  if (wanted(isUp)) {
    state.Row = (state.Row + 4) % 5;
    taken();
  } else if (wanted(isDown)) {
    state.Row = (state.Row + 1) % 5;
    taken();
  } else if (wanted(isLeft)) {
    state.Column = (state.Column + columns - 1) % columns;
    taken();
  } else if (wanted(isRight)) {
    state.Column = (state.Column + 1) % columns;
    taken();
  } else if (wanted(isSelect)) {
    taken();
    state.Message.clear();
    if (state.Row == kEntriesRow) {
      if (state.Column == 0) {
        players.Choice.Keys = DefaultKeyBindings();
        state.Message = "The keys are the default ones again.";
      } else if (state.Column == 1) {
        players.Choice.Keys = LaptopKeyBindings();
        state.Message = "The laptop keys: no keypad needed.";
      } else {
        asks.LeavePlayers = true;
      }
    } else if (state.Column == 0) {
      TSeatKind& seat = players.Choice.Seats.Seat[std::size_t(state.Row)];
      seat = NextSeat(seat);
      players.Seats.Seat[std::size_t(state.Row)] = seat;
    } else {
      const TKeySlot slot{state.Row + 1, TKeyAction(state.Column - 1)};
      state.Listening = slot;
      state.Bound = 0;
      state.HeldOver = players.Held;
      state.Message = "Press keys for " + SlotText(slot) + ", Escape when done.";
    }
  }
  // A column the new row lacks: its last.
  state.Column = std::min(state.Column, (state.Row == kEntriesRow ? 3 : 4) - 1);
  return asks;
}

bool PlayersKeyDown(TPlayersScreen& state, const TPlayersContext& players, int vk) {
  if (!state.Listening) return false;
  const TKeySlot slot = *state.Listening;
  if (vk == VK_ESCAPE) {
    if (state.Bound == 0) state.Message = "Nothing changed.";
    state.Listening.reset();
    state.WaitRelease = true;
    return true;
  }
  if (vk < 0 || vk >= int(state.HeldOver.size()) || state.HeldOver[std::size_t(vk)]) return true;
  TKeyBindings keys = players.Choice.Keys;
  if (state.Bound == 0) keys.Of(slot) = {};
  const TBindOutcome outcome = Bind(keys, slot, vk);
  const std::string name = players.Labels.KeyLabel(vk);
  switch (outcome.Result) {
    case TBindResult::Bound:
      players.Choice.Keys = keys;
      ++state.Bound;
      state.Message = name + " is " + SlotText(slot) + ".";
      break;
    case TBindResult::AlreadyBound: break;
    case TBindResult::Unbindable:
      state.Message = (name.empty() ? std::string("That key") : name) + " is the game's own key: choose another.";
      break;
    case TBindResult::Taken:
      state.Message = name + " is " + SlotText(outcome.Holder) + " already: choose another.";
      break;
    case TBindResult::Full: break;
  }
  if (state.Bound == TDXInput::SlotCount) {
    state.Listening.reset();
    state.WaitRelease = true;
  }
  return true;
}

bool PlayersTap(const TScreenContext& screen, TPlayersScreen& state, int x, int y) {
  if (state.Listening) return false;
  TextCanvas& canvas = screen.Display.Canvas();
  SetScreenFont(canvas);
  canvas.FontSize = 12;
  // A player's cells reach to the next column, the seat's from the player's
  // name; the entries are their words.
  const int mark = 4 + canvas.TextWidth(CursorMark);
  TapBox boxes[4 * 4 + 3];
  for (int row = 0; row < 4; ++row) {
    const int top = kRowY + kRowPitch * row;
    for (int column = 0; column < 4; ++column) {
      const int right = column < 3 ? kColumnX[column + 2] - mark : 640;
      const int left = kColumnX[column == 0 ? 0 : column + 1] - mark;
      boxes[row * 4 + column] = {left, top, right, top + kRowPitch};
    }
  }
  for (int e = 0; e < 3; ++e) boxes[16 + e] = ItemTapBox(canvas, kEntryX[e], kEntriesY, kEntries[e]);
  const int hit = NearestTapBox(boxes, x, y);
  if (hit < 0) return false;
  state.Row = hit < 16 ? hit / 4 : kEntriesRow;
  state.Column = hit < 16 ? hit % 4 : hit - 16;
  return true;
}
