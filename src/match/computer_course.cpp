#include "match/computer_course.h"

#include "match/trigonometry.h"

namespace {

// The radius of a brush's turning circle at speed 1: 4 / (0.03 pi).
constexpr double kTurnRadius = 42.44;

}  // namespace

TCourse TCourse::Of(const TPlayer& player) {
  TCourse c;
  c.X = player.X;
  c.Y = player.Y;
  c.Cos = Cosine(player.Angle);
  c.Sin = Sine(player.Angle);
  c.Step = 4.0 * player.Speed;
  c.MaxX = 645 - player.Width;
  c.MaxY = 400 - player.Height;
  return c;
}

double TurnRadius(const TCourse& course) { return kTurnRadius * course.Step / 4.0; }

int TurnTowards(const TCourse& course, double x, double y) {
  const double dx = x - course.DiscX(), dy = y - course.DiscY();
  // Positive: the point lies to the right (the heading turned a quarter clockwise).
  const double side = course.Cos * dy - course.Sin * dx;
  const double ahead = course.Cos * dx + course.Sin * dy;
  const double distance2 = dx * dx + dy * dy;
  // Within about 4 degrees of straight ahead: on.
  if (ahead > 0 && side * side < 0.005 * distance2) return 0;
  const int turn = side > 0 ? 1 : -1;
  // The centre of the circle that turn runs on, a radius to that side.
  const double radius = TurnRadius(course);
  const double cx = course.DiscX() - turn * course.Sin * radius;
  const double cy = course.DiscY() + turn * course.Cos * radius;
  const double ex = x - cx, ey = y - cy;
  if (ex * ex + ey * ey < radius * radius * 0.9) return 0;
  return turn;
}
