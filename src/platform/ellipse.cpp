#include "platform/ellipse.h"

namespace {

// Largest u >= 0 with u * u <= n.
std::int64_t ISqrt(std::int64_t n) {
  if (n <= 0) return 0;
  std::int64_t r = static_cast<std::int64_t>(__builtin_sqrt(double(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// Floor division for a possibly negative numerator and positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// In doubled coordinates a pixel centre is (2px + 1, 2py + 1) and the
// ellipse centre (x1 + x2, y1 + y2); its semi-axes are w and h. The pixel is
// inside when u^2 h^2 + v^2 w^2 <= w^2 h^2, with u, v the doubled offsets.
bool EllipseSpans::Inside(std::int64_t px, std::int64_t v) const {
  const std::int64_t u = 2 * px + 1 - (std::int64_t(X1_) + X2_);
  return u * u * H_ * H_ + v * v * W_ * W_ <= W_ * W_ * H_ * H_;
}

void EllipseSpans::Row(int py, int& lo, int& hi) const {
  const std::int64_t v = 2 * std::int64_t(py) + 1 - (std::int64_t(Y1_) + Y2_);
  if (v * v > H_ * H_) {
    lo = 1;
    hi = 0;
    return;
  }
  const std::int64_t umax = ISqrt(W_ * W_ * (H_ * H_ - v * v) / (H_ * H_));
  // |2px + 1 - (x1 + x2)| <= umax, then the exact test for the boundary.
  std::int64_t a = FloorDiv(std::int64_t(X1_) + X2_ - 1 - umax + 1, 2);
  std::int64_t b = FloorDiv(std::int64_t(X1_) + X2_ - 1 + umax, 2);
  while (a <= b && !Inside(a, v)) ++a;
  while (a - 1 >= X1_ && Inside(a - 1, v)) --a;
  while (b >= a && !Inside(b, v)) --b;
  while (b + 1 < X2_ && Inside(b + 1, v)) ++b;
  lo = int(a);
  hi = int(b);
}
