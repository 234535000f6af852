#pragma once
// Game controllers plugged in, pulled out and pressed by a test.
#include <algorithm>

#include "platform/pad_source.h"

class ScriptedPads : public PadSource {
 public:
  void ReadPads(std::vector<PadState>& pads) override {
    pads = Connected;
    for (PadState& pad : Connected) pad.Pressed.fill(false);
  }

  // Plugs a controller in, with nothing held; returns its id.
  std::int32_t Connect() {
    Connected.push_back(PadState{.Id = NextId_++});
    return Connected.back().Id;
  }
  void Disconnect(std::int32_t id) {
    std::erase_if(Connected, [id](const PadState& pad) { return pad.Id == id; });
  }

  void Press(std::int32_t id, PadButton button) {
    if (PadState* pad = Find(id)) pad->Held[button] = pad->Pressed[button] = true;
  }
  void Release(std::int32_t id, PadButton button) {
    if (PadState* pad = Find(id)) pad->Held[button] = false;
  }
  void SetAxis(std::int32_t id, PadAxis axis, int value) {
    if (PadState* pad = Find(id)) pad->Axes[axis] = std::int16_t(std::clamp(value, -32768, 32767));
  }

  std::vector<PadState> Connected;

 private:
  PadState* Find(std::int32_t id) {
    auto it = std::find_if(Connected.begin(), Connected.end(), [id](const PadState& pad) { return pad.Id == id; });
    return it == Connected.end() ? nullptr : &*it;
  }
  std::int32_t NextId_ = 1;
};
