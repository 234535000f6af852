#pragma once
// The scripted pilot of the replays: what keys each player holds in a tick,
// decided from what the previous ticks left on the floor, the way a player
// watching the screen would. Everyone chases a power-up while one lies on
// the floor; otherwise each weaves its own pattern and turns away from the
// walls. Some players pause now and then, so not everyone is always moving.
#include <cmath>
#include <numbers>

#include "headless_game.h"
#include "match/player.h"
#include "match/power_up.h"
#include "match/trigonometry.h"
#include "shell/input_bindings.h"

struct PilotKeySet { int Forward, Left, Right; };
inline constexpr PilotKeySet kPilotKeys[5] = {
    {0, 0, 0}, {VK_UP, VK_LEFT, VK_RIGHT}, {'A', 'Q', 'Z'}, {VK_ADD, VK_RETURN, VK_SUBTRACT},
    {'U', 'H', 'K'}};

struct Decision { bool Forward, Left, Right; };

// What player n holds in the tick that begins with `frame`.
inline Decision Pilot(const TMatch& match, int n, int frame) {
  const TPlayer& p = match.Players[std::size_t(n - 1)];
  const double cx = p.X + 14, cy = p.Y + 35;
  double target = 0;
  bool steer = false;
  if (match.CurrentPowerUp) {
    const TPowerUp& pu = *match.CurrentPowerUp;
    target = ArcTangent2(pu.Y + pu.Height / 2.0 - cy, pu.X + pu.Width / 2.0 - cx);
    steer = true;
  } else if (cx < 40 || cx > 600 || cy < 30 || cy > 360) {
    target = ArcTangent2(200 - cy, 320 - cx);
    steer = true;
  }
  if (steer) {
    double diff = std::remainder(target - p.Angle, 2 * std::numbers::pi);
    return {true, diff < -0.1, diff > 0.1};
  }
  const int phase = (frame / (37 + 11 * n) + n) % 5;
  const bool pause = n % 2 == 0 && (frame / 200 + n) % 7 == 0;
  return {!pause, phase == 1, phase == 3 || phase == 4};
}

// Holds the pilot's keys of players 1..players for the coming tick.
inline void PilotKeys(HeadlessGame& g, int players) {
  if (!g.Game().Match) return;
  for (int n = 1; n <= players; ++n) {
    const Decision d = Pilot(*g.Game().Match, n, g.Game().Match->FrameCount);
    const PilotKeySet& k = kPilotKeys[n];
    d.Forward ? g.Keys.Press(k.Forward) : g.Keys.Release(k.Forward);
    d.Left ? g.Keys.Press(k.Left) : g.Keys.Release(k.Left);
    d.Right ? g.Keys.Press(k.Right) : g.Keys.Release(k.Right);
  }
}
