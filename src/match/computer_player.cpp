#include "match/computer_player.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/hash64.h"
#include "base/tick.h"
#include "match/computer_course.h"
#include "match/computer_plan.h"
#include "match/computer_sight.h"

namespace {

constexpr double kMiddleX = 320, kMiddleY = 200;

// Hard: fine turns, S-bends and bends after a straight, and the chase.
constexpr TManoeuvre kHardManoeuvres[] = {
    {0, 0, 0, 0, false},
    {-1, 4, 0, 0, false},  {1, 4, 0, 0, false},  {-1, 9, 0, 0, false},  {1, 9, 0, 0, false},
    {-1, 16, 0, 0, false}, {1, 16, 0, 0, false}, {-1, 33, 0, 0, false}, {1, 33, 0, 0, false},
    {-1, 6, 1, 6, false},  {1, 6, -1, 6, false}, {-1, 12, 1, 12, false}, {1, 12, -1, 12, false},
    {0, 8, -1, 20, false}, {0, 8, 1, 20, false}, {0, 16, -1, 20, false}, {0, 16, 1, 20, false},
    {0, 0, 0, 0, true},    {0, 0, 0, 0, false, true},
};

// Normal: a few turns, and the chase.
constexpr TManoeuvre kNormalManoeuvres[] = {
    {0, 0, 0, 0, false},   {-1, 4, 0, 0, false},  {1, 4, 0, 0, false},  {-1, 8, 0, 0, false},
    {1, 8, 0, 0, false},   {-1, 14, 0, 0, false}, {1, 14, 0, 0, false}, {-1, 22, 0, 0, false},
    {1, 22, 0, 0, false},  {0, 0, 0, 0, true},
};

struct TLevelTraits {
  int Period;      // ticks between choices; the last is held in between
  int SightDelay;  // ticks before a new power-up is noticed
  TLookAhead Look;
  int Lattice;        // the step of the search for floor worth painting
  double BounceCost;  // 0: runs into others without a thought
  bool ForeseesOthers;  // where the others go, not only where they are
  bool Cunning;  // weighs power-ups and leaders, waits for spawns
  double Hug;    // worth of leaving no thin strip unpainted beside its swath
};

const TLevelTraits kNormal{
    .Period = 4,
    .SightDelay = 15,
    .Look = {.Ticks = 30, .SampleEvery = 3, .Discount = 0.97, .Hold = 4, .Meeting = 16, .Manoeuvres = kNormalManoeuvres},
    .Lattice = 40,
    .BounceCost = 60,
    .ForeseesOthers = false,
    .Cunning = false,
    .Hug = 0,
};
const TLevelTraits kHard{
    .Period = 3,
    .SightDelay = 1,
    .Look = {.Ticks = 45, .SampleEvery = 3, .Discount = 0.985, .Hold = 3, .Beyond = 0.5, .Meeting = 24,
             .Manoeuvres = kHardManoeuvres},
    .Lattice = 20,
    .BounceCost = 0,  // weighed afresh each time: what a bounce would cost it then
    .ForeseesOthers = true,
    .Cunning = true,
    .Hug = 0.3,
};

int SpawnPeriod(const TMatch& m) { return m.PowerUpSeconds * TicksPerSecond; }

// Ticks since the power-up on the floor appeared.
int PowerUpAge(const TMatch& m) {
  const int period = SpawnPeriod(m);
  return period > 0 ? m.FrameCount - (m.FrameCount - 1) / period * period : 0;
}

// Ticks until the next power-up appears; a large number when none will.
int TicksToSpawn(const TMatch& m) {
  const int period = SpawnPeriod(m);
  if (period <= 0) return 1 << 20;
  const int next = (m.FrameCount + period - 1) / period * period;
  return next >= m.EndFrame() ? 1 << 20 : next - m.FrameCount;
}

double DiscDistance(const TPlayer& a, double x, double y) {
  const double dx = x - (a.X + 14), dy = y - (a.Y + 38);
  return std::sqrt(dx * dx + dy * dy);
}

// Ticks `course` needs to bring its disc to (x, y): the way on, and round
// when it faces away.
double TicksToReach(const TCourse& c, double x, double y) {
  const double dx = x - c.DiscX(), dy = y - c.DiscY();
  const double distance = std::sqrt(dx * dx + dy * dy);
  const double facing = distance > 0 ? (dx * c.Cos + dy * c.Sin) / distance : 1.0;
  return (distance + 70.0 * (1.0 - facing) * c.Step / 4.0) / c.Step;
}

std::uint64_t Whim(const TMatch& m, int player, std::uint64_t what) {
  Hash64 h(m.Seed);
  h.Add(what);
  h.Add(std::uint64_t(player));
  return h.Value();
}

// ---- Easy: late, wandering, and careless of power-ups ---------------------

TPlayerInput EasyInput(const TMatch& m, int player) {
  // A choice every third of a second, held in between; the first as late.
  if ((m.FrameCount + 3 * player) % 10 != 0) return m.LastInputs[std::size_t(player - 1)];
  const TPlayer& me = m.Players[std::size_t(player - 1)];
  const TCourse c = TCourse::Of(me);
  const std::uint64_t whim = Whim(m, player, std::uint64_t(m.FrameCount));
  int turn = 0;
  // A wall close ahead: back towards the middle.
  const double aheadX = c.DiscX() + c.Cos * 50, aheadY = c.DiscY() + c.Sin * 50;
  if (aheadX < 10 || aheadX > 630 || aheadY < 10 || aheadY > 390) {
    turn = TurnTowards(c, kMiddleX, kMiddleY);
    if (turn == 0) turn = whim % 2 ? 1 : -1;
    return {true, turn < 0, turn > 0};
  }
  // The power-up: noticed a third of a second after it appears, fancied
  // one time in three, and only when near.
  if (m.CurrentPowerUp && PowerUpAge(m) >= 10) {
    const TPowerUp& p = *m.CurrentPowerUp;
    const int spawn = m.FrameCount - PowerUpAge(m);
    const double x = p.X + p.Width / 2.0, y = p.Y + p.Height / 2.0;
    if (Whim(m, player, std::uint64_t(spawn) << 32) % 3 == 0 && DiscDistance(me, x, y) < 200) {
      turn = TurnTowards(c, x, y);
      return {true, turn < 0, turn > 0};
    }
  }
  // Wander: now and then it stops to think; it often keeps a turn going
  // too long, and turns at whim otherwise.
  const int roll = int((whim >> 8) % 16);
  if (roll < 2) return {};
  const TPlayerInput last = m.LastInputs[std::size_t(player - 1)];
  const int lastTurn = (last.Right ? 1 : 0) - (last.Left ? 1 : 0);
  if (lastTurn != 0 && roll < 11) turn = lastTurn;
  else if (lastTurn == 0 && roll < 9) turn = (whim >> 16) % 2 ? 1 : -1;
  return {true, turn < 0, turn > 0};
}

// ---- Normal and hard: the look ahead ---------------------------------------

// What painting over each owner's paint is worth to `player`.
TPaintWorth WorthFor(const TMatch& m, int player, const TLevelTraits& level) {
  TPaintWorth worth;
  const TPlayer& me = m.Players[std::size_t(player - 1)];
  if (me.NoPaint) return worth;  // it paints nothing
  worth.Of[0] = 1.0;
  for (int n = 1; n <= m.PlayerCount; ++n) worth.Of[std::size_t(n)] = n == player ? 0.0 : 1.0;
  if (!level.Cunning || m.PlayerCount < 2) return worth;
  if (m.PlayerCount == 2) {
    // One against one, a pixel taken from the other counts twice.
    worth.Of[std::size_t(3 - player)] = 2.0;
    return worth;
  }
  // More: late in the match, a leader running away from it is worth
  // painting over more than the rest.
  if (m.FrameCount * 3 < m.EndFrame() * 2) return worth;
  const auto census = LatticeCensus(m.Canvas, 40);
  int leader = 0, total = 0;
  for (int owner = 0; owner <= 4; ++owner) total += census[std::size_t(owner)];
  for (int n = 1; n <= m.PlayerCount; ++n)
    if (n != player && (leader == 0 || census[std::size_t(n)] > census[std::size_t(leader)])) leader = n;
  if (census[std::size_t(leader)] - census[std::size_t(player)] > total / 8) worth.Of[std::size_t(leader)] = 1.5;
  return worth;
}

// The mean worth of painting a pixel of the floor, from a lattice.
double MeanWorth(const TMatch& m, const TPaintWorth& worth) {
  const auto census = LatticeCensus(m.Canvas, 40);
  double sum = 0, count = 0;
  for (int owner = 0; owner <= 4; ++owner) {
    sum += census[std::size_t(owner)] * worth.Of[std::size_t(owner)];
    count += census[std::size_t(owner)];
  }
  return count > 0 ? sum / count : 0.0;
}

// What taking the power-up is worth to `player`, in ticks of painting bare floor.
double PowerUpWorth(const TMatch& m, int player, const TPowerUp& p, const TPaintWorth& worth) {
  const TPlayer& me = m.Players[std::size_t(player - 1)];
  const double left = std::min(900, m.EndFrame() - m.FrameCount);
  const bool slowed = me.Speed < 1.0;  // a new effect would keep it slow till its own end
  double w = 0;
  switch (p.Kind) {
    case pkThick: w = left * MeanWorth(m, worth) * (slowed ? 0.2 : 1.0); break;
    case pkSpeed: w = left * MeanWorth(m, worth) * (slowed ? 1.2 : 0.8); break;
    case pkNoPaint: w = left * 0.7 * (m.PlayerCount - 1) * (slowed ? 0.6 : 1.0); break;
    case pkSpray: {
      // The blot, 360 pixels wide, centred on the brush that takes it.
      const double x = p.X + p.Width / 2.0, y = p.Y + p.Height / 2.0;
      for (int py = 10; py < 400; py += 20)
        for (int px = 10; px < 640; px += 20)
          if ((px - x) * (px - x) + (py - y) * (py - y) < 180.0 * 180.0) w += worth.At(m.Canvas, px, py);
      w *= 400.0 / 112.0;  // a lattice point stands for 400 pixels; a tick paints 112
      break;
    }
  }
  // Any power-up ends the crossed-out bucket's spell.
  if (me.NoPaint && me.EffectEndFrame > m.FrameCount) w += std::min(900, me.EffectEndFrame - m.FrameCount);
  return w;
}

// What a bounce costs `p`, in ticks of painting bare floor: ten seconds at
// half speed, and with them its thick brush or its speed. Little while the
// crossed-out bucket stops it painting for longer than that anyway.
double BounceLoss(const TMatch& m, const TPlayer& p) {
  const double left = p.EffectEndFrame > m.FrameCount ? p.EffectEndFrame - m.FrameCount : 0;
  if (p.NoPaint) return std::max(0.0, 300.0 - left) / 2;
  if (p.Speed < 1.0) return std::max(0.0, 300.0 - left) / 2;
  return 150.0 + (p.Thick ? left : 0.0) + (p.Speed > 1.0 ? left / 2 : 0.0);
}

bool Decides(const TMatch& m, int player, const TLevelTraits& level) {
  if (m.FrameCount == 1 || (m.FrameCount + player) % level.Period == 0) return true;
  if (m.CurrentPowerUp && PowerUpAge(m) == level.SightDelay) return true;
  if (!level.Cunning) return false;
  // Someone close: every tick counts.
  const TPlayer& me = m.Players[std::size_t(player - 1)];
  for (int n = 1; n <= m.PlayerCount; ++n) {
    const TPlayer& other = m.Players[std::size_t(n - 1)];
    if (n != player && DiscDistance(me, other.X + 14, other.Y + 38) < 90) return true;
  }
  return false;
}

TPlayerInput PlannedInput(const TMatch& m, int player, const TLevelTraits& level) {
  if (!Decides(m, player, level)) return m.LastInputs[std::size_t(player - 1)];
  const TPlayer& me = m.Players[std::size_t(player - 1)];
  std::array<TCourse, 5> brushes;  // player n's at [n]
  for (int n = 1; n <= m.PlayerCount; ++n) brushes[std::size_t(n)] = TCourse::Of(m.Players[std::size_t(n - 1)]);
  const TCourse& course = brushes[std::size_t(player)];
  TPlanScene scene;
  scene.Canvas = &m.Canvas;
  scene.Reach = me.Thick ? 19 : 9.5;
  scene.Me = player;
  // Against others every colour is painted over again and again: no strip
  // is worth minding.
  scene.Hug = m.PlayerCount == 1 ? level.Hug : 0.0;
  scene.Edge = me.Thick ? 32 : 18;
  scene.Worth = WorthFor(m, player, level);
  if (level.Cunning) {
    // Others' paint: behind a brush it is left for good, ahead of it it
    // will soon be painted again.
    scene.WakeRadius = 200;
    scene.WakeBonus = 0.5;
    scene.AheadDiscount = 0.5;
    scene.Brushes = brushes;
  }
  for (int n = 1; n <= m.PlayerCount; ++n) {
    if (n == player) continue;
    // Hard weighs what a bounce would cost it now, and always keeps clear.
    const double cost = level.Cunning ? std::max(BounceLoss(m, me), 30.0) : level.BounceCost;
    ForeseeOther(scene, level.Look, course, brushes[std::size_t(n)],
                 level.ForeseesOthers ? m.LastInputs[std::size_t(n - 1)] : TPlayerInput{}, cost);
  }

  if (m.CurrentPowerUp && PowerUpAge(m) >= level.SightDelay) {
    const TPowerUp& p = *m.CurrentPowerUp;
    const double x = p.X + p.Width / 2.0, y = p.Y + p.Height / 2.0;
    const double mine = TicksToReach(course, x, y);
    bool chase;
    double worth;
    if (level.Cunning) {
      worth = PowerUpWorth(m, player, p, scene.Worth);
      // The race: whoever heads elsewhere may not want it at all.
      double theirs = 1e9;
      for (int n = 1; n <= m.PlayerCount; ++n) {
        if (n == player) continue;
        const TCourse& other = brushes[std::size_t(n)];
        const double dx = x - other.DiscX(), dy = y - other.DiscY();
        const bool heading = dx * other.Cos + dy * other.Sin > 0.8 * std::sqrt(dx * dx + dy * dy);
        theirs = std::min(theirs, TicksToReach(other, x, y) + (heading ? 0 : 30));
      }
      // What a power-up changes lasts the longer the later it comes.
      const double late = double(m.FrameCount) / m.EndFrame();
      worth *= 0.5 + late;
      chase = worth > 0.5 * mine && mine < theirs + 10;
    } else {
      worth = 100;
      chase = mine < 100;
    }
    if (chase) {
      scene.HasPrize = true;
      scene.PrizeBox = p.GetBounds();
      scene.Prize = worth;
      scene.HasGoal = true;
      scene.GoalX = x;
      scene.GoalY = y;
      scene.Pull = 1.0;
    }
  }
  const int effectLeft = me.EffectEndFrame > m.FrameCount ? me.EffectEndFrame - m.FrameCount : 0;
  if (!scene.HasGoal && level.Cunning && !m.CurrentPowerUp &&
      (TicksToSpawn(m) < 90 || (me.NoPaint && TicksToSpawn(m) < effectLeft))) {
    // A power-up is about to appear somewhere (and only taking one frees a
    // crossed-out brush): the middle is nearest to anywhere.
    scene.HasGoal = true;
    scene.GoalX = kMiddleX;
    scene.GoalY = kMiddleY;
    scene.Pull = me.NoPaint ? 1.0 : 0.3;
  }

  // Otherwise the floor worth painting that is cheapest to reach pulls a
  // little all the time (so that the choice does not flip as paint comes
  // into sight and goes), and hard when there is nothing near.
  const bool painting = !scene.HasGoal;
  if (painting && CheapestWorthwhile(m.Canvas, scene.Worth, 40, course, scene.GoalX, scene.GoalY)) {
    scene.HasGoal = true;
    scene.Pull = 0.03;
  }
  TPlanChoice choice = BestCourse(course, scene, level.Look);
  if (painting && choice.Score < 3.0 &&
      CheapestWorthwhile(m.Canvas, scene.Worth, level.Lattice, course, scene.GoalX, scene.GoalY)) {
    scene.HasGoal = true;
    scene.Pull = 0.5;
    choice = BestCourse(course, scene, level.Look);
  }
  return choice.Input;
}

}  // namespace

TPlayerInput ComputerInput(const TMatch& match, int player, TComputerLevel level) {
  if (player < 1 || player > match.PlayerCount || match.Ended != TMatchEnd::None) return {};
  switch (level) {
    case TComputerLevel::Easy: return EasyInput(match, player);
    case TComputerLevel::Normal: return PlannedInput(match, player, kNormal);
    case TComputerLevel::Hard: return PlannedInput(match, player, kHard);
  }
  return {};
}

TPlayerInput ComputerSeatInput(const TMatch& match, int index, TSeatKind kind) {
  const std::optional<TComputerLevel> level = ComputerLevelOf(kind);
  return level ? ComputerInput(match, index + 1, *level) : TPlayerInput{};
}
