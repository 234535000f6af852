#pragma once
// The game controllers through the browser's Gamepad API: every gamepad in
// the standard layout, read once a tick. A gamepad keeps its id while it
// stays connected and gets a new one when plugged in again. Browsers show a
// gamepad to the page only after one of its buttons has been pressed;
// gamepads in other layouts are left out, since their buttons mean nothing
// certain.
#include <vector>

#include "platform/pad_source.h"

class WebPads : public PadSource {
 public:
  WebPads();
  void ReadPads(std::vector<PadState>& pads) override;

 private:
  std::vector<PadState> Last_;  // as last read, for the presses
};
