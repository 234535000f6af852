#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "noise.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

Rgb Shade(Rgb c, double f) {
  const auto s = [f](int v) { return std::uint8_t(std::clamp(int(std::nearbyint(v * f)), 0, 255)); };
  return Rgb{s(c.R), s(c.G), s(c.B)};
}
Rgb Mix(Rgb a, Rgb b, double t) {
  const auto m = [t](int x, int y) { return std::uint8_t(std::nearbyint(x + (y - x) * t)); };
  return Rgb{m(a.R, b.R), m(a.G, b.G), m(a.B, b.B)};
}

Point Rotate(Point p, double angle, Point origin) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {origin.X + p.X * c - p.Y * s, origin.Y + p.X * s + p.Y * c};
}
std::vector<Point> Placed(const std::vector<Point>& pts, double angle, Point origin) {
  std::vector<Point> out;
  for (Point p : pts) out.push_back(Rotate(p, angle, origin));
  return out;
}
std::vector<Point> Closed(std::vector<Point> pts) {
  pts.push_back(pts.front());
  return pts;
}
// A filled polygon with a dark rim of half-width `rim`.
void OutlinedPolygon(Canvas& c, const std::vector<Point>& pts, Rgb fill, Rgb rim, double r) {
  c.StrokePath(Closed(pts), r, rim);
  c.FillPolygon(pts, fill);
}

constexpr Rgb Ink{40, 30, 30};

// --- Floor and panel -----------------------------------------------------

}  // namespace

Canvas DrawPanel() {
  Canvas c(640, 80, Grey(214));
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 640; ++x) {
      // Inner face: faintly brushed metal.
      const double grain = Fractal(x * 0.25, y * 4.0, 16, 3, 77) - 0.5;
      int v = int(std::nearbyint(214 + grain * 8 + (HashUnit(x, y, 78) - 0.5) * 2));
      const int edge = std::min({x, y, 639 - x, 79 - y});
      if (edge == 0) v = 72;
      else if (edge < 7) {
        const bool lit = (y == edge || x == edge) && !(639 - x == edge || 79 - y == edge);
        v = lit ? 188 - edge * 4 : 118 + edge * 3;
        if (edge == 6) v = 96;
      } else if (edge == 7) v = 236;  // the lit lip of the inset face
      c.Set(x, y, Grey(std::clamp(v, 0, 255)));
    }
  // Rivets in the corners of the face.
  for (Point p : {Point{14, 14}, Point{626, 14}, Point{14, 66}, Point{626, 66}}) {
    c.FillDisc(p.X + 0.5, p.Y + 0.5, 3.6, Grey(110));
    c.FillDisc(p.X, p.Y, 3.0, Grey(176));
    c.FillDisc(p.X - 1, p.Y - 1, 1.2, Grey(240));
  }
  return c;
}

Canvas DrawFloor() {
  Canvas c(640, 480, Grey(215));
  // Crazy paving: stones are the cells of a jittered grid of seeds.
  constexpr int CellW = 84, CellH = 70;
  const auto seed = [](int i, int j) {
    return Point{(i + 0.2 + 0.6 * HashUnit(i, j, 11)) * CellW, (j + 0.2 + 0.6 * HashUnit(i, j, 12)) * CellH};
  };
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const int ci = int(px / CellW), cj = int(py / CellH);
      double d1 = 1e18, d2 = 1e18;
      Point s1{}, s2{};
      int best_i = 0, best_j = 0;
      for (int j = cj - 2; j <= cj + 2; ++j)
        for (int i = ci - 2; i <= ci + 2; ++i) {
          const Point s = seed(i, j);
          const double d = (s.X - px) * (s.X - px) + (s.Y - py) * (s.Y - py);
          if (d < d1) {
            d2 = d1, s2 = s1;
            d1 = d, s1 = s, best_i = i, best_j = j;
          } else if (d < d2) {
            d2 = d, s2 = s;
          }
        }
      const double gap = (d2 - d1) / (2 * std::hypot(s2.X - s1.X, s2.Y - s1.Y));
      const double wobble = (Fractal(px, py, 10, 2, 21) - 0.5) * 2.5;
      const double edge = gap + wobble;
      double v = 218 + (HashUnit(best_i, best_j, 13) - 0.5) * 10;  // each stone its own tone
      v += (Fractal(px, py, 48, 4, 14) - 0.5) * 14;                 // mottling
      v += (Fractal(px, py, 9, 2, 17) - 0.5) * 7;                   // fine mottling
      v += (HashUnit(x, y, 15) - 0.5) * 3;                           // grain
      const double pit = HashUnit(x / 2, y / 2, 18);
      if (pit > 0.992) v -= 7;
      else if (pit < 0.006) v += 6;
      // Stones catch the light on their upper left rims.
      const double toward = ((s1.X - px) + (s1.Y - py)) / std::max(1.0, std::sqrt(d1));
      if (edge < 1.6) v = 203 + (HashUnit(x, y, 16) - 0.5) * 4;      // mortar
      else if (edge < 5) v += (5 - edge) * (toward > 0.3 ? 1.6 : -2.4);
      c.Set(x, y, Grey(std::clamp(int(std::nearbyint(v)), 198, 232)));
    }
  c.Blit(DrawPanel(), 0, 400);
  return c;
}

// --- Sprites -------------------------------------------------------------

namespace {

constexpr Rgb WoodDark{92, 48, 20}, Wood{196, 112, 52}, WoodLight{236, 168, 104};
constexpr Rgb Steel{186, 192, 204}, SteelDark{120, 126, 140}, SteelLight{236, 240, 248};
constexpr Rgb Bristle{255, 255, 255}, BristleShade{222, 214, 200}, BristleRim{96, 84, 72};
constexpr Rgb SignRed{222, 28, 36}, SignRim{128, 10, 16};
constexpr Rgb PaintBlue{40, 112, 232}, PaintBlueDark{22, 64, 160};

void PaintBrush(Canvas& c, double ox) {
  // Handle, rounded at the top.
  const std::vector<Point> handle{{ox + 9.5, 4}, {ox + 18.5, 4}, {ox + 19, 20}, {ox + 9, 20}};
  c.FillEllipse(ox + 14, 5, 6, 5, WoodDark);
  c.StrokePath(Closed(handle), 1.1, WoodDark);
  c.FillEllipse(ox + 14, 5, 4.6, 3.8, Wood);
  c.FillPolygon({{ox + 10.5, 4}, {ox + 17.5, 4}, {ox + 18, 20}, {ox + 10, 20}}, Wood);
  c.FillRect(ox + 11, 4, ox + 13, 19, WoodLight);
  c.FillRect(ox + 12, 2, ox + 14, 4, WoodLight);
  c.FillDisc(ox + 14, 5.5, 1.3, WoodDark);  // hanging hole
  // Ferrule with two crimps.
  c.FillRect(ox + 6, 19, ox + 22, 28, SteelDark);
  c.FillRect(ox + 7, 20, ox + 21, 27, Steel);
  c.FillRect(ox + 8, 20, ox + 11, 27, SteelLight);
  c.FillRect(ox + 7, 22, ox + 21, 23, SteelDark);
  c.FillRect(ox + 7, 25, ox + 21, 26, SteelDark);
  // Bristles fanning out and closing to a soft tip.
  const std::vector<Point> tuft{{ox + 5.5, 28}, {ox + 22.5, 28}, {ox + 24.5, 35},
                                {ox + 22, 41.5}, {ox + 14, 43}, {ox + 6, 41.5}, {ox + 3.5, 35}};
  c.StrokePath(Closed(tuft), 1.0, BristleRim);
  c.FillPolygon({{ox + 6, 28}, {ox + 22, 28}, {ox + 23.6, 35}, {ox + 21.5, 40.8},
                 {ox + 14, 42.2}, {ox + 6.5, 40.8}, {ox + 4.4, 35}}, Bristle);
  for (int x : {8, 12, 16, 20}) c.Stroke({ox + x + 0.5, 30}, {ox + x + (x - 14) * 0.25 + 0.5, 39}, 0.5, BristleShade);
}

void PaintBucket(Canvas& c, double ox, double oy, double s) {
  const auto P = [&](double x, double y) { return Point{ox + x * s, oy + y * s}; };
  // Handle arc behind the bucket.
  std::vector<Point> arc;
  for (int i = 0; i <= 16; ++i) {
    const double a = Pi + Pi * i / 16;
    arc.push_back(P(13 + 10.5 * std::cos(a), 13 + 11 * std::sin(a)));
  }
  c.StrokePath(arc, 1.4 * s, Ink);
  // Body.
  OutlinedPolygon(c, {P(1.5, 13), P(24.5, 13), P(22, 36), P(4, 36)}, Steel, Ink, 1.2 * s);
  c.FillPolygon({P(4.5, 15), P(8, 15), P(8.5, 34), P(6, 34)}, SteelLight);
  c.FillPolygon({P(19, 15), P(22.2, 15), P(20.6, 34), P(18, 34)}, SteelDark);
  // Rim and the paint inside.
  c.FillEllipse(ox + 13 * s, oy + 13 * s, 12.3 * s, 3.9 * s, Ink);
  c.FillEllipse(ox + 13 * s, oy + 13 * s, 10.8 * s, 2.6 * s, PaintBlue);
  // Paint running over the rim.
  for (auto [x, len] : {std::pair{5.0, 8.0}, std::pair{10.5, 13.0}, std::pair{17.0, 6.0}}) {
    c.Stroke(P(x, 14), P(x, 14 + len), 1.6 * s, PaintBlue);
    c.FillDisc(ox + x * s, oy + (14 + len) * s, 2.0 * s, PaintBlue);
  }
  c.FillEllipse(ox + 9 * s, oy + 12.5 * s, 3 * s, 0.9 * s, Mix(PaintBlue, White, 0.5));
}

void ProhibitionSign(Canvas& c, double cx, double cy, double r, double thickness) {
  // The rim is drawn as a ring so the inside stays untouched.
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r && d >= r - thickness) c.Set(x, y, d > r - 0.9 || d < r - thickness + 0.9 ? SignRim : SignRed);
    }
  const double k = (r - thickness * 0.5) / std::sqrt(2.0);
  c.Stroke({cx - k, cy - k}, {cx + k, cy + k}, thickness * 0.5, SignRim);
  c.Stroke({cx - k, cy - k}, {cx + k, cy + k}, thickness * 0.5 - 0.9, SignRed);
}

}  // namespace

Canvas DrawBrush() {
  Canvas c(28, 43, Fuchsia);
  PaintBrush(c, 0);
  return c;
}

Canvas DrawSpeed() {
  Canvas c(43, 43, Fuchsia);
  PaintBrush(c, 15);
  constexpr Rgb Streak{40, 96, 210}, StreakLight{120, 170, 245};
  const struct { double y, x0, x1; } lines[]{{9, 6, 15}, {17, 1, 12}, {25, 4, 13}, {33, 0, 10}, {39, 7, 14}};
  for (const auto& l : lines) {
    c.Stroke({l.x0 + 0.5, l.y}, {l.x1 + 0.5, l.y}, 1.3, Streak);
    c.Stroke({l.x0 + 2.5, l.y - 0.3}, {l.x1 - 1.5, l.y - 0.3}, 0.45, StreakLight);
  }
  return c;
}

Canvas DrawDisabled() {
  Canvas c(28, 43, White);
  ProhibitionSign(c, 14, 21.5, 13.6, 3.6);
  return c;
}

Canvas DrawThick() {
  Canvas c(26, 37, White);
  PaintBucket(c, 0, 0, 1.0);
  return c;
}

Canvas DrawNoPaint() {
  Canvas c(28, 37, White);
  PaintBucket(c, 3.5, 5, 0.82);
  ProhibitionSign(c, 14, 22.5, 13.8, 3.4);
  return c;
}

Canvas DrawSpray() {
  Canvas c(40, 22, White);
  // Bucket on its side: base at the left, mouth to the right, the handle
  // fallen over its top.
  std::vector<Point> arc;
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    arc.push_back({5 + 15 * t, 4.8 - 2.6 * t - 3.2 * std::sin(Pi * t)});
  }
  c.StrokePath(arc, 0.9, Ink);
  OutlinedPolygon(c, {{2, 6}, {22, 3}, {22, 20}, {2, 17}}, Steel, Ink, 1.1);
  c.FillPolygon({{4, 7.5}, {20.5, 5.2}, {20.5, 7.5}, {4, 9.2}}, SteelLight);
  c.FillPolygon({{4, 14.5}, {20.5, 16.5}, {20.5, 18.2}, {4, 16}}, SteelDark);
  c.FillEllipse(22, 11.5, 3.3, 9.2, Ink);
  c.FillEllipse(22, 11.5, 2.1, 7.8, PaintBlueDark);
  // Paint gushing out and pooling.
  c.FillPolygon({{22, 5}, {28, 8}, {31, 14}, {34, 19}, {24, 20}, {22, 18}}, PaintBlue);
  c.FillEllipse(31, 19.5, 8.5, 2.5, PaintBlue);
  c.FillDisc(33.5, 7.5, 1.8, PaintBlue);
  c.FillDisc(37, 12, 1.3, PaintBlue);
  c.FillDisc(29.5, 4, 1.1, PaintBlue);
  c.Stroke({25, 9}, {28, 13.5}, 0.6, Mix(PaintBlue, White, 0.5));
  return c;
}

Canvas DrawDot(int player) { return Canvas(3, 3, PlayerRgb[std::size_t(player - 1)]); }

// --- Backdrops -----------------------------------------------------------

namespace {

void ExclamationMark(Canvas& c, Point at, double angle, double scale, Rgb red) {
  const std::vector<Point> bar{{-15 * scale, -52 * scale}, {15 * scale, -52 * scale},
                               {8 * scale, 22 * scale}, {-8 * scale, 22 * scale}};
  const Point dot = Rotate({0, 42 * scale}, angle, at);
  const auto placed = Placed(bar, angle, at);
  c.StrokePath(Closed(placed), 4.5, Ink);
  c.FillDisc(dot.X, dot.Y, 11 * scale + 4.5, Ink);
  c.FillPolygon(placed, red);
  c.FillDisc(dot.X, dot.Y, 11 * scale, red);
  // A glint on the bar.
  c.Stroke(Rotate({-7 * scale, -42 * scale}, angle, at), Rotate({-4 * scale, 0}, angle, at), 2.5 * scale,
           Mix(red, White, 0.45));
}

}  // namespace

Canvas DrawFunnyFace() {
  Canvas c(640, 480, Fuchsia);
  constexpr Rgb Skin{255, 214, 92}, SkinShade{236, 176, 60}, Blush{255, 140, 140};
  constexpr Rgb Mouth{110, 0, 24}, Tongue{232, 84, 96}, Red{232, 24, 32};
  const Point face{320, 262};
  // Hair standing on end.
  for (int i = -3; i <= 3; ++i) {
    const double a = -Pi / 2 + i * 0.28;
    const Point root{face.X + 120 * std::cos(a) * 0.9, face.Y + 150 * std::sin(a) * 0.95};
    const Point tip{face.X + 205 * std::cos(a), face.Y + 228 * std::sin(a)};
    c.Stroke(root, tip, 5, Ink);
  }
  // Hands clapped to the cheeks.
  for (int side : {-1, 1}) {
    const Point hand{face.X + side * 160, face.Y + 70};
    c.FillEllipse(hand.X, hand.Y, 36, 62, Ink, side * 0.25);
    c.FillEllipse(hand.X, hand.Y, 31, 57, Skin, side * 0.25);
  }
  c.FillEllipse(face.X, face.Y, 158, 146, Ink);
  c.FillEllipse(face.X, face.Y, 152, 140, Skin);
  c.FillEllipse(face.X + 24, face.Y + 30, 128, 112, Skin);
  // Shading on the lower right.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double u = (x + 0.5 - face.X) / 152, v = (y + 0.5 - face.Y) / 140;
      const double w = ((x + 0.5 - face.X + 22) / 150), z = ((y + 0.5 - face.Y + 26) / 140);
      if (u * u + v * v <= 1 && w * w + z * z > 1) c.Set(x, y, SkinShade);
    }
  // Fingers over the face edge.
  for (int side : {-1, 1})
    for (int f = 0; f < 3; ++f) {
      const Point tip{face.X + side * (126 - f * 6), face.Y + 10 + f * 24};
      c.FillEllipse(tip.X, tip.Y, 24, 10, Ink, side * -0.35);
      c.FillEllipse(tip.X, tip.Y, 20, 6.5, Skin, side * -0.35);
    }
  // Cheeks.
  c.FillEllipse(face.X - 92, face.Y + 44, 26, 14, Blush);
  c.FillEllipse(face.X + 92, face.Y + 44, 26, 14, Blush);
  // Eyes wide open, pupils shrunk to dots, brows flung up.
  for (int side : {-1, 1}) {
    const Point eye{face.X + side * 58, face.Y - 48};
    c.FillEllipse(eye.X, eye.Y, 40, 52, Ink);
    c.FillEllipse(eye.X, eye.Y, 35, 47, White);
    c.FillDisc(eye.X - side * 4, eye.Y - 4, 9, Ink);
    c.FillDisc(eye.X - side * 4 - 3, eye.Y - 7, 2.5, White);
    std::vector<Point> brow;
    for (int i = 0; i <= 10; ++i) {
      const double t = i / 10.0;
      brow.push_back({eye.X - 36 + 72 * t, eye.Y - 68 - 20 * std::sin(Pi * t) + side * (t - 0.5) * 16});
    }
    c.StrokePath(brow, 6, Ink);
  }
  // The scream: a tall open mouth with teeth and tongue.
  const Point mouth{face.X, face.Y + 68};
  c.FillEllipse(mouth.X, mouth.Y, 48, 62, Ink);
  c.FillEllipse(mouth.X, mouth.Y, 43, 57, Mouth);
  c.FillEllipse(mouth.X, mouth.Y + 40, 30, 17, Tongue);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double u = (x + 0.5 - mouth.X) / 43, v = (y + 0.5 - mouth.Y) / 57;
      if (u * u + v * v <= 1 && y < mouth.Y - 38) c.Set(x, y, White);
    }
  c.FillRect(int(mouth.X) - 1, int(mouth.Y) - 60, int(mouth.X) + 1, int(mouth.Y) - 38, Ink);
  // Exclamation marks all around.
  const struct { double x, y, angle, scale; } marks[]{
      {62, 120, -0.35, 1.0}, {52, 330, -0.1, 0.9}, {578, 120, 0.35, 1.0},
      {588, 330, 0.1, 0.9},  {120, 410, -0.5, 0.6}, {520, 412, 0.5, 0.6}};
  for (const auto& m : marks) ExclamationMark(c, {m.x, m.y}, m.angle, m.scale, Red);
  return c;
}

namespace {

// One letter as strokes on a 4 x 6 grid; `true` strokes are smoothed.
struct Glyph {
  std::vector<std::pair<bool, std::vector<Point>>> Strokes;
};

Glyph LetterShape(char ch) {
  switch (ch) {
    case 'S': return {{{true, {{4, 0.9}, {3, 0}, {1, 0}, {0, 1.4}, {1.2, 2.8}, {2.8, 3.2}, {4, 4.6}, {3, 6}, {1, 6}, {0, 5.1}}}}};
    case 'M': return {{{false, {{0, 6}, {0, 0}, {2, 3.2}, {4, 0}, {4, 6}}}}};
    case 'U': return {{{true, {{0, 0}, {0, 4.2}, {0.8, 5.7}, {2, 6}, {3.2, 5.7}, {4, 4.2}, {4, 0}}}}};
    case 'D': return {{{false, {{0, 0}, {0, 6}}}, {true, {{0, 0}, {2, 0}, {3.6, 1.2}, {4, 3}, {3.6, 4.8}, {2, 6}, {0, 6}}}}};
    case 'G': return {{{true, {{4, 1}, {2.8, 0}, {1.2, 0}, {0, 1.5}, {0, 4.5}, {1.2, 6}, {2.8, 6}, {4, 4.8}, {4, 3.4}}},
                       {false, {{4, 3.4}, {2.2, 3.4}}}}};
    case 'E': return {{{false, {{4, 0}, {0, 0}, {0, 6}, {4, 6}}}, {false, {{0, 3}, {3, 3}}}}};
    case 'C': return {{{true, {{4, 1}, {2.8, 0}, {1.2, 0}, {0, 1.5}, {0, 4.5}, {1.2, 6}, {2.8, 6}, {4, 5}}}}};
    case 'L': return {{{false, {{0, 0}, {0, 6}, {3.8, 6}}}}};
    case 'A': return {{{false, {{0, 6}, {2, 0}, {4, 6}}}, {false, {{0.9, 3.9}, {3.1, 3.9}}}}};
    case 'H': return {{{false, {{0, 0}, {0, 6}}}, {false, {{4, 0}, {4, 6}}}, {false, {{0, 3}, {4, 3}}}}};
    default: return {};
  }
}

struct Trail {
  Rgb Colour;
  std::vector<Point> Path;
};

// Keeps spatter out of the rectangle where the menu and results texts go.
bool InTextArea(Point p, double r) { return p.X + r > 26 && p.X - r < 624 && p.Y + r > 164 && p.Y - r < 350; }

// A broad stroke of paint: a wavering edge, brush streaks along it and a
// few spatters beside it.
void PaintTrail(Canvas& c, const Trail& t, double r, std::uint32_t seed) {
  const auto path = Smooth(t.Path, 24);
  std::vector<double> along{0}, radius;
  for (std::size_t i = 1; i < path.size(); ++i)
    along.push_back(along.back() + std::hypot(path[i].X - path[i - 1].X, path[i].Y - path[i - 1].Y));
  for (double s : along) radius.push_back(r * (0.86 + 0.28 * ValueNoise(s, 0, 38, seed)));
  const Rgb rim = Shade(t.Colour, 0.7), streak = Shade(t.Colour, 0.9), sheen = Mix(t.Colour, White, 0.35);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) c.Stroke(path[i], path[i + 1], radius[i] + 1.6, rim);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) c.Stroke(path[i], path[i + 1], radius[i], t.Colour);
  // Bristle streaks: thin lines along the stroke that come and go.
  for (double k : {-0.55, -0.1, 0.4}) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      if (ValueNoise(along[i], k * 100, 22, seed + 7) < 0.45) continue;
      const double dx = path[i + 1].X - path[i].X, dy = path[i + 1].Y - path[i].Y, len = std::hypot(dx, dy);
      if (len == 0) continue;
      const Point n{-dy / len * radius[i] * k, dx / len * radius[i] * k};
      c.Stroke({path[i].X + n.X, path[i].Y + n.Y}, {path[i + 1].X + n.X, path[i + 1].Y + n.Y}, 0.7,
               k < 0 ? sheen : streak);
    }
  }
  // Spatter.
  Prng rng(seed);
  for (int d = 0; d < 9; ++d) {
    const std::size_t i = std::size_t(rng.Unit() * double(path.size() - 1));
    const double side = rng.Unit() < 0.5 ? -1 : 1, gap = r + rng.Range(5, 13), size = rng.Range(1.4, 3.4);
    const std::size_t j = std::min(i + 1, path.size() - 1);
    const double dx = path[j].X - path[i].X, dy = path[j].Y - path[i].Y, len = std::max(1e-9, std::hypot(dx, dy));
    const Point p{path[i].X - dy / len * gap * side, path[i].Y + dx / len * gap * side};
    if (InTextArea(p, size + 2)) continue;
    c.FillDisc(p.X, p.Y, size + 1.2, rim);
    c.FillDisc(p.X, p.Y, size, t.Colour);
  }
}

void PaintTitleAndTrails(Canvas& c) {
  constexpr double TrailR = 7;
  const std::vector<Trail> trails{
      {PlayerRgb[3], {{-20, 236}, {6, 196}, {30, 150}, {110, 126}, {220, 150}, {330, 124}, {440, 148},
                      {560, 126}, {660, 144}}},
      {PlayerRgb[0], {{-30, 130}, {70, 150}, {190, 120}, {300, 146}, {420, 122}, {530, 150}, {590, 118},
                      {612, 70}, {600, 30}, {572, 34}, {574, 58}, {596, 56}}},
      {PlayerRgb[1], {{-30, 380}, {80, 362}, {170, 390}, {290, 370}, {390, 392}, {500, 364}, {600, 384},
                      {632, 340}, {638, 300}, {670, 280}}},
      {PlayerRgb[2], {{-30, 364}, {60, 390}, {180, 366}, {280, 390}, {410, 366}, {520, 392}, {660, 374}}},
  };
  for (std::size_t i = 0; i < trails.size(); ++i) PaintTrail(c, trails[i], TrailR, 900 + std::uint32_t(i));

  // The title: chunky round-stroked capitals, each its own colour.
  const std::string title = "SMUDGECLASH";
  constexpr Rgb colours[]{{230, 40, 40},  {255, 140, 0},  {236, 196, 0}, {40, 176, 64},
                          {40, 110, 230}, {150, 64, 204}, {232, 64, 150}};
  constexpr double Unit = 8, Pen = 6.5, Advance = 48;
  const struct { std::size_t Letter; double X, Length; } drips[]{
      {1, 4, 16}, {3, 0, 10}, {7, 0, 18}, {8, 0, 12}, {10, 4, 14}};
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t i = 0; i < title.size(); ++i) {
      const double scale = i == 0 ? 1.3 : 1.0;
      const double x0 = 22 + Advance * double(i) + (i > 0 ? 10 : 0);
      const double y0 = 20 + (i == 0 ? 0 : 6 * 6 * (1.3 - 1.0) * Unit / 6) + 4 * std::sin(double(i) * 1.3);
      const Rgb colour = colours[i % 7];
      for (const auto& [smooth, pts] : LetterShape(title[i]).Strokes) {
        std::vector<Point> path;
        for (Point p : pts) path.push_back({x0 + p.X * Unit * scale, y0 + p.Y * Unit * scale});
        if (smooth) path = Smooth(path, 8);
        if (pass == 0) {
          std::vector<Point> shadow;
          for (Point p : path) shadow.push_back({p.X + 4, p.Y + 4});
          c.StrokePath(shadow, Pen * scale + 3, Grey(110));
        } else if (pass == 1) {
          c.StrokePath(path, Pen * scale + 3, Ink);
        } else {
          c.StrokePath(path, Pen * scale, colour);
          std::vector<Point> shine;
          for (Point p : path) shine.push_back({p.X - 2 * scale, p.Y - 2 * scale});
          c.StrokePath(shine, 1.4 * scale, Mix(colour, White, 0.5));
        }
      }
      // Wet paint running off the bottoms of a few letters.
      for (const auto& d : drips) {
        if (d.Letter != i) continue;
        const double shift = pass == 0 ? 4 : 0, rim = pass == 2 ? 0 : 3;
        const Rgb paint = pass == 0 ? Grey(110) : pass == 1 ? Ink : colour;
        const Point top{x0 + d.X * Unit * scale + shift, y0 + 6 * Unit * scale + shift};
        const Point end{top.X, top.Y + d.Length};
        c.Stroke(top, end, 2.4 + rim, paint);
        c.FillDisc(end.X, end.Y, 3.8 + rim, paint);
      }
    }
}

}  // namespace

Canvas DrawTitle() {
  Canvas c(640, 400, White);
  PaintTitleAndTrails(c);
  return c;
}

Canvas DrawResults() {
  Canvas c(640, 400, White);
  PaintTitleAndTrails(c);
  constexpr Rgb Parchment{255, 244, 186}, ParchmentShade{240, 218, 140}, ParchmentDark{214, 182, 100};
  constexpr Rgb Rim{150, 104, 44};
  constexpr int Top = 160, Bottom = 306, Left = 38, Right = 602;
  c.FillRect(Left, Top - 2, Right, Bottom + 2, Rim);
  c.FillRect(Left, Top, Right, Bottom, Parchment);
  for (int y = Top; y < Bottom; ++y)
    for (int x = Left; x < Right; ++x)
      if (Fractal(x, y, 40, 3, 55) > 0.68) c.Set(x, y, Mix(Parchment, ParchmentShade, 0.3));
  // Rolled ends.
  for (int side : {0, 1}) {
    const double cx = side == 0 ? Left - 12 : Right + 12;
    c.FillRect(int(cx) - 13, Top - 8, int(cx) + 13, Bottom + 8, Rim);
    c.FillRect(int(cx) - 11, Top - 8, int(cx) + 11, Bottom + 8, ParchmentShade);
    c.FillRect(int(cx) - 5, Top - 8, int(cx) + 1, Bottom + 8, Parchment);
    c.FillRect(int(cx) + 6, Top - 8, int(cx) + 11, Bottom + 8, ParchmentDark);
    c.FillEllipse(cx, Top - 8, 13, 5, Rim);
    c.FillEllipse(cx, Top - 8, 11, 3.5, ParchmentDark);
    c.FillEllipse(cx, Top - 8, 4, 1.5, Rim);
    c.FillEllipse(cx, Bottom + 8, 13, 5, Rim);
    c.FillRect(int(cx) - 11, Bottom + 4, int(cx) + 11, Bottom + 8, ParchmentShade);
  }
  return c;
}

// --- Stars ---------------------------------------------------------------

std::vector<Canvas> DrawStars() {
  // The sparkle grows pixel by pixel in this order: the heart, its rays,
  // then the little satellite twinkles.
  const Point heart{14, 20};
  std::vector<Point> order{heart};
  const auto ray = [&](int r) {
    order.push_back({heart.X, heart.Y - r});
    order.push_back({heart.X + r, heart.Y});
    order.push_back({heart.X, heart.Y + r});
    order.push_back({heart.X - r, heart.Y});
  };
  const auto diagonal = [&](int r) {
    for (Point d : {Point{-1, -1}, Point{1, -1}, Point{1, 1}, Point{-1, 1}})
      order.push_back({heart.X + d.X * r, heart.Y + d.Y * r});
  };
  const auto twinkle = [&](Point p) {
    order.push_back(p);
    for (Point d : {Point{0, -1}, Point{1, 0}, Point{0, 1}, Point{-1, 0}}) order.push_back({p.X + d.X, p.Y + d.Y});
  };
  ray(1), ray(2), diagonal(1), ray(3), twinkle({5, 8}), ray(4), twinkle({22, 33}), diagonal(2), ray(5),
      twinkle({22, 8}), ray(6), twinkle({6, 33});
  order.push_back({heart.X, heart.Y - 7});
  order.push_back({heart.X, heart.Y + 7});
  order.push_back({heart.X - 7, heart.Y});
  order.push_back({heart.X + 7, heart.Y});
  for (Point p : {Point{3, 20}, Point{25, 14}, Point{12, 39}}) order.push_back(p);

  constexpr Rgb Yellow{255, 255, 0};
  std::vector<Canvas> frames;
  for (int n = 0; n < 19; ++n) {
    const std::size_t count = std::size_t(1 + 59 * n * n / 324);
    Canvas c(28, 43, White);
    for (std::size_t i = 0; i < count && i < order.size(); ++i) c.Set(int(order[i].X), int(order[i].Y), Yellow);
    frames.push_back(c);
  }
  return frames;
}

// --- Icon ----------------------------------------------------------------

const std::array<Rgb, 16> IconPalette{
    Rgb{0, 0, 0},       Rgb{255, 255, 255}, Rgb{92, 48, 20},    Rgb{196, 112, 52},
    Rgb{236, 168, 104}, Rgb{120, 126, 140}, Rgb{186, 192, 204}, Rgb{236, 240, 248},
    PlayerRgb[0],       PlayerRgb[1],       PlayerRgb[2],       PlayerRgb[3],
    Rgb{40, 112, 232},  Rgb{222, 28, 36},   Rgb{214, 214, 214}, Rgb{64, 64, 64}};

Canvas DrawIcon() {
  const auto& p = IconPalette;
  // A little grey canvas in a dark frame (the window shows the icon opaque).
  Canvas c(32, 32, p[15]);
  c.FillRect(1, 1, 31, 31, p[14]);
  // Splashes of the four colours.
  c.FillDisc(9, 24, 7, p[8]);
  c.FillDisc(20, 26, 5.5, p[9]);
  c.FillDisc(25, 19, 4.5, p[10]);
  c.FillDisc(14, 17, 4, p[11]);
  c.FillDisc(4, 15, 2, p[10]);
  c.FillDisc(27, 28, 1.6, p[8]);
  // The brush, leaning from top right to bottom left.
  const double a = Pi * 0.25;
  const Point o{16, 16};
  const auto quad = [&](double x0, double y0, double x1, double y1) {
    return Placed({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, a, o);
  };
  // Local frame: +y runs along the brush towards the bristles (bottom left).
  OutlinedPolygon(c, quad(-2.6, -17, 2.6, -2), p[3], p[0], 0.9);
  OutlinedPolygon(c, quad(-4, -3, 4, 3), p[6], p[0], 0.9);
  c.FillPolygon(quad(-3.2, -2.2, -1.5, 2.2), p[7]);
  OutlinedPolygon(c, Placed({{-4, 3}, {4, 3}, {4.5, 8}, {0, 12.5}, {-4.5, 8}}, a, o), p[1], p[0], 0.9);
  c.FillPolygon(Placed({{-3.5, 8.5}, {3.5, 8.5}, {0, 12}}, a, o), p[8]);
  return c;
}
