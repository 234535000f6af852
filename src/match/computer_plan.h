#pragma once
// A computer player's look ahead: a handful of courses it could steer (turn
// this way so long, then that way so long, then straight on; or head for a
// goal), each followed a few seconds ahead over the floor as it is now and
// scored by the paint it would lay there, the power-up it would touch, the
// brushes it would run into and how near it would end to its goal. The
// first command of the best course is what it holds now.
#include <array>
#include <cstdint>
#include <span>

#include "match/computer_course.h"
#include "match/computer_sight.h"
#include "match/match_input.h"
#include "platform/rect.h"

// A course to try: FirstTurn for FirstTicks, ThenTurn for ThenTicks, then
// straight on; or, with Pursue, turning towards the goal at every tick.
// With Wait it stands still while the first command is held.
struct TManoeuvre {
  std::int8_t FirstTurn = 0;
  std::uint8_t FirstTicks = 0;
  std::int8_t ThenTurn = 0;
  std::uint8_t ThenTicks = 0;
  bool Pursue = false;
  bool Wait = false;
};

// How far and how finely to look.
struct TLookAhead {
  int Ticks = 30;        // how far
  int SampleEvery = 3;   // ticks between readings of the swath
  double Discount = 0.98;  // a tick later is worth this much less
  int Hold = 1;          // ticks the first command is held before the next choice
  double Beyond = 0;     // weight of the floor ahead of where a course ends
  int Meeting = 24;      // ticks ahead the others are foreseen, at most MaxLookAhead
  std::span<const TManoeuvre> Manoeuvres;
};

constexpr int MaxOthers = 3;
constexpr int MaxLookAhead = 64;  // ticks

// What the courses are scored against.
struct TPlanScene {
  const SharedSurface* Canvas = nullptr;
  TPaintWorth Worth;
  double Reach = 9;  // the swath's side readings lie this far either side of the path
  // Worth of running with its own paint or a wall Edge pixels to a side.
  int Me = 0;
  double Hug = 0;
  double Edge = 18;
  // A goal: each pixel a course ends nearer to it is worth Pull.
  bool HasGoal = false;
  double GoalX = 0, GoalY = 0, Pull = 0;
  // A power-up, worth Prize to the course that touches its box.
  bool HasPrize = false;
  TRect PrizeBox;
  double Prize = 0;
  // Where the other brushes' sprites will be at each tick ahead (X, Y), and
  // what running into each costs (less than nothing: worth it).
  int Others = 0;
  std::array<std::array<double, 2 * MaxLookAhead>, MaxOthers> OtherAt{};
  std::array<double, MaxOthers> BounceCost{};
  std::array<bool, MaxOthers> Near{};  // close enough to meet at all
  // A player's paint within WakeRadius of its brush: behind it (its wake)
  // worth up to WakeBonus more, ahead of it up to AheadDiscount less.
  double WakeRadius = 0;
  double WakeBonus = 0;
  double AheadDiscount = 0;
  std::array<TCourse, 5> Brushes{};  // player n's at [n]
};

// Adds `other` to the scene of a brush starting `from`, foreseen holding
// `held` through the look ahead, running into it costing `bounceCost`.
void ForeseeOther(TPlanScene& scene, const TLookAhead& look, const TCourse& from, TCourse other, TPlayerInput held,
                  double bounceCost);

// The point of the lattice of every `step`-th pixel (LatticeCensus's) worth
// painting that is cheapest for `from` to reach: its distance, and the way
// round when it lies behind, per unit of worth; never a point inside a
// circle the brush turns on, which only a detour reaches. False when no
// point is worth anything.
bool CheapestWorthwhile(const SharedSurface& canvas, const TPaintWorth& worth, int step, const TCourse& from,
                        double& targetX, double& targetY);

struct TPlanChoice {
  TPlayerInput Input;
  double Score = 0;
};
// The best of the look ahead's courses from `start`.
TPlanChoice BestCourse(const TCourse& start, const TPlanScene& scene, const TLookAhead& look);
