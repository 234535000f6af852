#include "platform/web/web_pads.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>

namespace {

constexpr int kMaxPads = 8;
// Per gamepad: its id, a bit per button held, then the axes.
constexpr int kWords = 2 + PadAxisCount;

}  // namespace

// The page's side: a connection id per gamepad slot, new for every
// connection, dropped when the slot empties or the browser reports it gone.
EM_JS(void, web_pads_open, (), {
  const pads = {ids: [], next: 1};
  addEventListener('gamepaddisconnected', (event) => { pads.ids[event.gamepad.index] = 0; });
  Module.smudgeclashPads = pads;
});

// Writes up to `max` gamepads into `out`, in the order they were connected,
// and returns how many. The standard layout's button numbers in our order
// (A B X Y Back Guide Start, the sticks, the shoulders, the D-pad), then its
// axes (left and right stick, down positive) and the triggers' travel.
EM_JS(int, web_pads_read, (std::int32_t* out, int max, int words), {
  const pads = Module.smudgeclashPads;
  const list = navigator.getGamepads ? navigator.getGamepads() : [];
  const seen = [];
  for (let i = 0; i < pads.ids.length; ++i)
    if (pads.ids[i] && !(list[i] && list[i].connected)) pads.ids[i] = 0;
  for (const pad of list) {
    if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
    if (!pads.ids[pad.index]) pads.ids[pad.index] = pads.next++;
    seen.push(pad);
  }
  seen.sort((a, b) => pads.ids[a.index] - pads.ids[b.index]);
  const buttons = [0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15];
  const travel = (v) => Math.max(-32768, Math.min(32767, Math.round((v || 0) * 32767)));
  const count = Math.min(seen.length, max);
  for (let n = 0; n < count; ++n) {
    const pad = seen[n];
    const at = (out >> 2) + n * words;
    let held = 0;
    buttons.forEach((b, bit) => { if (pad.buttons[b] && pad.buttons[b].pressed) held |= 1 << bit; });
    HEAP32[at] = pads.ids[pad.index];
    HEAP32[at + 1] = held;
    for (let a = 0; a < 4; ++a) HEAP32[at + 2 + a] = travel(pad.axes[a]);
    HEAP32[at + 6] = travel(pad.buttons[6] && pad.buttons[6].value);
    HEAP32[at + 7] = travel(pad.buttons[7] && pad.buttons[7].value);
  }
  return count;
});

WebPads::WebPads() { web_pads_open(); }

void WebPads::ReadPads(std::vector<PadState>& pads) {
  static_assert(PadButtonCount == 15 && PadAxisCount == 6);
  // A press is a button that is down now and was not at the last read: the
  // Gamepad API has no events for buttons.
  std::array<std::int32_t, kMaxPads * kWords> words{};
  const int count = web_pads_read(words.data(), kMaxPads, kWords);
  pads.clear();
  for (int n = 0; n < count; ++n) {
    const std::int32_t* w = &words[std::size_t(n) * kWords];
    PadState state{.Id = w[0]};
    for (int b = 0; b < PadButtonCount; ++b) state.Held[b] = (w[1] >> b) & 1;
    for (int a = 0; a < PadAxisCount; ++a) state.Axes[a] = std::int16_t(w[2 + a]);
    const PadState* last = nullptr;
    for (const PadState& p : Last_)
      if (p.Id == state.Id) last = &p;
    for (int b = 0; b < PadButtonCount; ++b) state.Pressed[b] = state.Held[b] && !(last && last->Held[b]);
    pads.push_back(state);
  }
  Last_ = pads;
}
