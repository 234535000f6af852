#include "match/computer_plan.h"

#include <algorithm>
#include <cmath>

namespace {

// The floor a course has already counted, in 8 x 8 cells: a course that
// lingers or crosses itself paints its own paint there, which is worth
// nothing more. Each course marks its cells with its own number.
class TCounted {
 public:
  void NextCourse() { ++Course_; }
  // True the first time the course asks for the cell at (x, y).
  bool First(double x, double y) {
    if (x < 0 || y < 0 || x >= 640 || y >= 400) return false;
    std::uint16_t& mark = Marks_[std::size_t(int(y) / 8 * 80 + int(x) / 8)];
    if (mark == Course_) return false;
    mark = Course_;
    return true;
  }

 private:
  std::uint16_t Course_ = 0;
  std::array<std::uint16_t, 80 * 50> Marks_{};
};

double WorthAt(const TPlanScene& scene, TCounted& counted, double x, double y) {
  if (!counted.First(x, y)) return 0;
  const int owner = PaintOwner(*scene.Canvas, int(x), int(y));
  if (owner < 0) return 0;
  double w = scene.Worth.Of[std::size_t(owner)];
  if (owner > 0 && w > 0 && scene.WakeRadius > 0) {
    const TCourse& brush = scene.Brushes[std::size_t(owner)];
    const double dx = x - brush.DiscX(), dy = y - brush.DiscY();
    const double near = 1.0 - (dx * dx + dy * dy) / (scene.WakeRadius * scene.WakeRadius);
    if (near > 0) w *= dx * brush.Cos + dy * brush.Sin < 0 ? 1.0 + scene.WakeBonus * near : 1.0 - scene.AheadDiscount * near;
  }
  return w;
}

// How far a brush is from the goal: the way there, and the way round when
// it faces away.
double WayToGoal(const TCourse& c, const TPlanScene& scene) {
  const double dx = scene.GoalX - c.DiscX(), dy = scene.GoalY - c.DiscY();
  const double distance = std::sqrt(dx * dx + dy * dy);
  const double facing = distance > 0 ? (dx * c.Cos + dy * c.Sin) / distance : 1.0;
  return distance + 70.0 * (1.0 - facing);
}

double Score(const TCourse& start, const TManoeuvre& m, const TPlanScene& scene, const TLookAhead& look,
             TCounted& counted, int& firstTurn, bool& bounced) {
  counted.NextCourse();
  TCourse c = start;
  double score = 0, weight = 1;
  bool touched = false;
  bounced = false;
  bool moving = !m.Wait;
  firstTurn = m.Pursue ? TurnTowards(start, scene.GoalX, scene.GoalY) : m.FirstTicks > 0 ? m.FirstTurn : 0;
  for (int t = 1; t <= look.Ticks; ++t) {
    int turn;
    if (t <= look.Hold)
      turn = firstTurn;
    else if (m.Pursue)
      turn = TurnTowards(c, scene.GoalX, scene.GoalY);
    else
      turn = t <= m.FirstTicks ? m.FirstTurn : t <= m.FirstTicks + m.ThenTicks ? m.ThenTurn : 0;
    const double wasX = c.X, wasY = c.Y;
    c.Tick(moving || t > look.Hold, turn);
    weight *= look.Discount;
    // The first command held against a wall barely moves it: time lost, and
    // a course that only turns later would keep putting the turn off.
    if (moving && t <= look.Hold) {
      const double dx = c.X - wasX, dy = c.Y - wasY;
      if (dx * dx + dy * dy < 0.25 * c.Step * c.Step) score -= weight * 0.5;
    }
    if (scene.HasPrize && !touched && c.Touches(scene.PrizeBox)) {
      score += weight * scene.Prize;
      touched = true;
    }
    if (t <= look.Meeting) {
      // The others' places grow less certain the further ahead. A bounce
      // ends the course: what would have followed is lost.
      const double margin = 2 + 0.3 * t;
      for (int o = 0; o < scene.Others; ++o) {
        if (!scene.Near[std::size_t(o)]) continue;
        const auto& at = scene.OtherAt[std::size_t(o)];
        if (c.Meets(at[std::size_t(2 * t - 2)], at[std::size_t(2 * t - 1)], margin)) {
          bounced = true;
          score -= weight * scene.BounceCost[std::size_t(o)];
        }
      }
      if (bounced) break;
    }
    if (t % look.SampleEvery != 0) continue;
    const double x = c.DiscX(), y = c.DiscY();
    const double nx = -c.Sin * scene.Reach, ny = c.Cos * scene.Reach;
    score += weight * (WorthAt(scene, counted, x, y) + WorthAt(scene, counted, x + nx, y + ny) +
                       WorthAt(scene, counted, x - nx, y - ny));
    if (scene.Hug > 0) {
      // Just beyond the swath: its own paint or a wall there means no thin
      // strip is left between.
      const double ex = -c.Sin * scene.Edge, ey = c.Cos * scene.Edge;
      for (const double side : {1.0, -1.0}) {
        const int owner = PaintOwner(*scene.Canvas, int(x + side * ex), int(y + side * ey));
        if (owner == scene.Me || owner < 0) score += weight * scene.Hug;
      }
    }
  }
  if (look.Beyond > 0 && !bounced) {
    const double x = c.DiscX(), y = c.DiscY();
    double ahead = 0;
    for (double d = 40; d <= 120; d += 40) ahead += WorthAt(scene, counted, x + c.Cos * d, y + c.Sin * d);
    score += weight * look.Beyond * ahead;
  }
  if (scene.HasGoal)
    score += scene.Pull * (WayToGoal(start, scene) - WayToGoal(c, scene));
  // Pressed into a corner, going on gets nowhere at all, however near the
  // goal it stays: only a turn frees it.
  const double gone = (c.X - start.X) * (c.X - start.X) + (c.Y - start.Y) * (c.Y - start.Y);
  if (!bounced && gone < c.Step * c.Step) score -= 1000;
  return score;
}

}  // namespace

bool CheapestWorthwhile(const SharedSurface& canvas, const TPaintWorth& worth, int step, const TCourse& from,
                        double& targetX, double& targetY) {
  const double x = from.DiscX(), y = from.DiscY();
  const double radius = TurnRadius(from);
  // The centres of the circles a turn to either side runs on.
  const double rightX = x - from.Sin * radius, rightY = y + from.Cos * radius;
  const double leftX = x + from.Sin * radius, leftY = y - from.Cos * radius;
  const double inside = 0.9 * radius * radius;
  double best = 0;
  bool found = false;
  for (int py = step / 2; py < 400; py += step)
    for (int px = step / 2; px < 640; px += step) {
      const double w = worth.At(canvas, px, py);
      if (w <= 0) continue;
      const double rx = px - rightX, ry = py - rightY, lx = px - leftX, ly = py - leftY;
      if (rx * rx + ry * ry < inside || lx * lx + ly * ly < inside) continue;
      const double dx = px - x, dy = py - y;
      const double distance = std::sqrt(dx * dx + dy * dy);
      const double facing = distance > 0 ? (dx * from.Cos + dy * from.Sin) / distance : 1.0;
      const double cost = (distance + 1.65 * radius * (1.0 - facing) + step) / w;
      if (!found || cost < best) {
        best = cost;
        targetX = px;
        targetY = py;
        found = true;
      }
    }
  return found;
}

void ForeseeOther(TPlanScene& scene, const TLookAhead& look, const TCourse& from, TCourse other, TPlayerInput held,
                  double bounceCost) {
  if (scene.Others >= MaxOthers) return;
  scene.BounceCost[std::size_t(scene.Others)] = bounceCost;
  // Too far to meet within the look ahead, whatever either does.
  const double dx = other.X - from.X, dy = other.Y - from.Y;
  const double reach = (from.Step + other.Step) * look.Meeting + 60;
  scene.Near[std::size_t(scene.Others)] = dx * dx + dy * dy < reach * reach;
  auto& at = scene.OtherAt[std::size_t(scene.Others++)];
  const int turn = (held.Right ? 1 : 0) - (held.Left ? 1 : 0);
  for (int t = 1; t <= look.Meeting; ++t) {
    other.Tick(held.Forward, turn);
    at[std::size_t(2 * t - 2)] = other.X;
    at[std::size_t(2 * t - 1)] = other.Y;
  }
}

TPlanChoice BestCourse(const TCourse& start, const TPlanScene& scene, const TLookAhead& look) {
  TPlanChoice best;
  TCounted counted;
  bool any = false, bounces = false;
  // Standing still paints nothing: it is tried only when every course on
  // runs into someone, and never in a race for a power-up.
  for (bool waiting : {false, true}) {
    if (waiting && (!bounces || scene.HasPrize)) break;
    for (const TManoeuvre& m : look.Manoeuvres) {
      if (m.Wait != waiting || (m.Pursue && !scene.HasGoal)) continue;
      int turn = 0;
      bool bounced = false;
      const double score = Score(start, m, scene, look, counted, turn, bounced);
      if (!any || score > best.Score) {
        best.Score = score;
        best.Input = {!m.Wait, turn < 0, turn > 0};
        bounces = bounced;
        any = true;
      }
    }
  }
  return best;
}
