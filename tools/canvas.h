#pragma once
// A small true-colour drawing surface for the asset generator: hard-edged
// shapes only, so key colours never get blended fringes.
#include <cstdint>
#include <vector>

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb Grey(int v) { return Rgb{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}; }

struct Point {
  double X = 0, Y = 0;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill);

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  Rgb At(int x, int y) const { return Pixels_[std::size_t(y) * Width_ + x]; }
  void Set(int x, int y, Rgb c);  // ignores pixels outside

  void FillRect(int left, int top, int right, int bottom, Rgb c);  // right/bottom exclusive
  // Pixels whose centres lie inside the ellipse, optionally rotated by
  // `angle` radians about its centre.
  void FillEllipse(double cx, double cy, double rx, double ry, Rgb c, double angle = 0);
  void FillDisc(double cx, double cy, double r, Rgb c) { FillEllipse(cx, cy, r, r, c); }
  // Even-odd fill of a closed polygon, sampled at pixel centres.
  void FillPolygon(const std::vector<Point>& pts, Rgb c);
  // A line of round-capped thickness 2r.
  void Stroke(Point a, Point b, double r, Rgb c);
  void StrokePath(const std::vector<Point>& pts, double r, Rgb c);
  // Copies `src` with its top-left at (x, y), skipping pixels equal to `key`.
  void Blit(const Canvas& src, int x, int y, const Rgb* key = nullptr);

  std::size_t Count(Rgb c) const;

 private:
  int Width_, Height_;
  std::vector<Rgb> Pixels_;
};

// Catmull-Rom spline through the points, `steps` samples per segment.
std::vector<Point> Smooth(const std::vector<Point>& pts, int steps);
