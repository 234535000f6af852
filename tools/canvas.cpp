#include "canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height, Rgb fill)
    : Width_(width), Height_(height), Pixels_(std::size_t(width) * height, fill) {}

void Canvas::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
  Pixels_[std::size_t(y) * Width_ + x] = c;
}

void Canvas::FillRect(int left, int top, int right, int bottom, Rgb c) {
  for (int y = std::max(top, 0); y < std::min(bottom, Height_); ++y)
    for (int x = std::max(left, 0); x < std::min(right, Width_); ++x) Set(x, y, c);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgb c, double angle) {
  const double reach = std::max(rx, ry) + 1;
  const double ca = std::cos(angle), sa = std::sin(angle);
  const int y0 = std::max(0, int(std::floor(cy - reach))), y1 = std::min(Height_ - 1, int(std::ceil(cy + reach)));
  const int x0 = std::max(0, int(std::floor(cx - reach))), x1 = std::min(Width_ - 1, int(std::ceil(cx + reach)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
      if (u * u + v * v <= 1.0) Set(x, y, c);
    }
}

void Canvas::FillPolygon(const std::vector<Point>& pts, Rgb c) {
  if (pts.size() < 3) return;
  for (int y = 0; y < Height_; ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point a = pts[i], b = pts[(i + 1) % pts.size()];
      if ((a.Y <= sy) != (b.Y <= sy)) xs.push_back(a.X + (sy - a.Y) / (b.Y - a.Y) * (b.X - a.X));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = std::max(0, int(std::ceil(xs[i] - 0.5))); x < Width_ && x + 0.5 < xs[i + 1]; ++x) Set(x, y, c);
  }
}

void Canvas::Stroke(Point a, Point b, double r, Rgb c) {
  const double len = std::hypot(b.X - a.X, b.Y - a.Y);
  const int x0 = std::max(0, int(std::floor(std::min(a.X, b.X) - r - 1)));
  const int x1 = std::min(Width_ - 1, int(std::ceil(std::max(a.X, b.X) + r + 1)));
  const int y0 = std::max(0, int(std::floor(std::min(a.Y, b.Y) - r - 1)));
  const int y1 = std::min(Height_ - 1, int(std::ceil(std::max(a.Y, b.Y) + r + 1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5 - a.X, py = y + 0.5 - a.Y;
      double t = len > 0 ? (px * (b.X - a.X) + py * (b.Y - a.Y)) / (len * len) : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double dx = px - t * (b.X - a.X), dy = py - t * (b.Y - a.Y);
      if (dx * dx + dy * dy <= r * r) Set(x, y, c);
    }
}

void Canvas::StrokePath(const std::vector<Point>& pts, double r, Rgb c) {
  if (pts.size() == 1) FillDisc(pts[0].X, pts[0].Y, r, c);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) Stroke(pts[i], pts[i + 1], r, c);
}

void Canvas::Blit(const Canvas& src, int x, int y, const Rgb* key) {
  for (int sy = 0; sy < src.Height(); ++sy)
    for (int sx = 0; sx < src.Width(); ++sx) {
      const Rgb c = src.At(sx, sy);
      if (key && c == *key) continue;
      Set(x + sx, y + sy, c);
    }
}

std::size_t Canvas::Count(Rgb c) const { return std::size_t(std::count(Pixels_.begin(), Pixels_.end(), c)); }

std::vector<Point> Smooth(const std::vector<Point>& pts, int steps) {
  if (pts.size() < 3) return pts;
  std::vector<Point> out;
  const auto at = [&](std::ptrdiff_t i) {
    return pts[std::size_t(std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(pts.size()) - 1))];
  };
  for (std::ptrdiff_t i = 0; i + 1 < std::ptrdiff_t(pts.size()); ++i) {
    const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int s = 0; s < steps; ++s) {
      const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
      const auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({f(p0.X, p1.X, p2.X, p3.X), f(p0.Y, p1.Y, p2.Y, p3.Y)});
    }
  }
  out.push_back(pts.back());
  return out;
}
