#pragma once
// Where the game controllers come from: SDL's game-controller API, a browser's
// gamepads, or pads scripted by a test. A source is read once a tick, as a
// snapshot of every connected controller.
#include <array>
#include <cstdint>
#include <vector>

// Buttons and axes in the common layout of a game controller (A at the
// bottom of the four face buttons, B to its right).
enum PadButton : int {
  PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick,
  PadLeftShoulder, PadRightShoulder, PadDpadUp, PadDpadDown, PadDpadLeft, PadDpadRight,
  PadButtonCount
};
enum PadAxis : int {
  PadLeftX, PadLeftY, PadRightX, PadRightY, PadTriggerLeft, PadTriggerRight,
  PadAxisCount
};

// Full travel of a stick or trigger.
constexpr int PadAxisMax = 32767;

struct PadState {
  // Names one connection: stable while the controller stays connected, and
  // a controller plugged in again comes back under a new id.
  std::int32_t Id = 0;
  // Down at the moment of the read.
  std::array<bool, PadButtonCount> Held{};
  // Went down since the previous read, even if let go again before it.
  std::array<bool, PadButtonCount> Pressed{};
  // Sticks from -32768 to 32767, right and down positive; triggers from 0
  // (let go) to 32767 (pulled all the way).
  std::array<std::int16_t, PadAxisCount> Axes{};
};

class PadSource {
 public:
  virtual ~PadSource() = default;
  // Every controller connected now, in the order they were connected.
  virtual void ReadPads(std::vector<PadState>& pads) = 0;
};
