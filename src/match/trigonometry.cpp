#include "match/trigonometry.h"

#include <cmath>

// This file's arithmetic must stay plain IEEE double operations: a fused
// multiply-add would change the bits (the build turns contraction off).

namespace {

// An unevaluated sum Hi + Lo with |Lo| <= ulp(Hi) / 2: about 106 bits.
struct DD {
  double Hi = 0, Lo = 0;
};

constexpr DD QuickTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

constexpr DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split: a == hi + lo, each with at most 26 significant bits.
constexpr DD Split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double hi = t - (t - a);
  return {hi, a - hi};
}

constexpr DD TwoProduct(double a, double b) {
  const double p = a * b;
  const DD x = Split(a), y = Split(b);
  return {p, ((x.Hi * y.Hi - p) + x.Hi * y.Lo + x.Lo * y.Hi) + x.Lo * y.Lo};
}

constexpr DD Add(DD a, DD b) {
  DD s = TwoSum(a.Hi, b.Hi);
  const DD t = TwoSum(a.Lo, b.Lo);
  s.Lo += t.Hi;
  s = QuickTwoSum(s.Hi, s.Lo);
  s.Lo += t.Lo;
  return QuickTwoSum(s.Hi, s.Lo);
}

constexpr DD Negate(DD a) { return {-a.Hi, -a.Lo}; }

constexpr DD Multiply(DD a, DD b) {
  DD p = TwoProduct(a.Hi, b.Hi);
  p.Lo += a.Hi * b.Lo + a.Lo * b.Hi;
  return QuickTwoSum(p.Hi, p.Lo);
}

constexpr DD Multiply(DD a, double b) {
  DD p = TwoProduct(a.Hi, b);
  p.Lo += a.Lo * b;
  return QuickTwoSum(p.Hi, p.Lo);
}

constexpr DD Divide(DD a, DD b) {
  const double q1 = a.Hi / b.Hi;
  DD r = Add(a, Negate(Multiply(b, q1)));
  const double q2 = r.Hi / b.Hi;
  r = Add(r, Negate(Multiply(b, q2)));
  const double q3 = r.Hi / b.Hi;
  return Add(QuickTwoSum(q1, q2), DD{q3, 0});
}

// pi / 2 in pieces of 33 bits (so that k times each is exact for |k| < 2^20)
// and a tail: about 152 bits in all.
constexpr double kPiOver2[4] = {1.57079632673412561417e+00, 6.07710050630396597660e-11,
                                2.02226624871116645580e-21, 8.47842766036889956997e-32};
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kLimit = 524288.0;  // 2^19

// x - k pi/2 for the nearest k, and k.
DD Reduce(double x, long long& k) {
  const double q = std::nearbyint(x * kTwoOverPi);
  k = static_cast<long long>(q);
  DD r = TwoSum(x - q * kPiOver2[0], -q * kPiOver2[1]);  // both products exact, the difference too
  r = Add(r, DD{-q * kPiOver2[2], 0});
  return Add(r, Negate(TwoProduct(q, kPiOver2[3])));
}

// The Taylor coefficients (-1)^k / n! for n = 0 .. 31, computed once by the
// compiler in double-double, so that the series below multiplies and adds
// where it would otherwise divide for every term.
struct Coefficients {
  DD Of[32];
};
constexpr Coefficients TaylorCoefficients() {
  Coefficients c{};
  c.Of[0] = DD{1, 0};
  for (int n = 1; n < 32; ++n) c.Of[n] = Divide(c.Of[n - 1], DD{double(n), 0});
  for (int n = 2; n < 32; n += 4) {
    c.Of[n] = Negate(c.Of[n]);
    if (n + 1 < 32) c.Of[n + 1] = Negate(c.Of[n + 1]);
  }
  return c;
}
constexpr Coefficients kTaylor = TaylorCoefficients();

// Taylor series for |r| <= pi/4 (a little more after rounding k), by Horner's
// rule in r^2: the terms fall below 2^-110 of the sum well before the last.
DD SineOfReduced(DD r) {
  const DD r2 = Multiply(r, r);
  DD sum = kTaylor.Of[31];
  for (int n = 29; n >= 1; n -= 2) sum = Add(Multiply(sum, r2), kTaylor.Of[n]);
  return Multiply(sum, r);
}

DD CosineOfReduced(DD r) {
  const DD r2 = Multiply(r, r);
  DD sum = kTaylor.Of[30];
  for (int n = 28; n >= 0; n -= 2) sum = Add(Multiply(sum, r2), kTaylor.Of[n]);
  return sum;
}

// Sine (or cosine, with quarter = 1) of x to about 104 bits.
DD SineDD(double x, int quarter) {
  long long k = 0;
  const DD r = Reduce(x, k);
  switch ((k + quarter) & 3) {
    case 0: return SineOfReduced(r);
    case 1: return CosineOfReduced(r);
    case 2: return Negate(SineOfReduced(r));
    default: return Negate(CosineOfReduced(r));
  }
}

double Rounded(DD a) { return a.Hi + a.Lo; }

// A first guess of atan(t) for 0 <= t <= 1, to about 1e-15: two halvings of
// the angle (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))), then its series.
double RoughArcTangent(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1 + std::sqrt(1 + t * t));
  const double t2 = t * t;
  double sum = 0;
  for (int n = 23; n >= 1; n -= 2) sum = 1.0 / n - t2 * sum;
  return 4 * t * sum;
}

}  // namespace

double Sine(double x) {
  if (x == 0) return x;  // keeps the sign of zero
  if (!(std::fabs(x) < kLimit)) return std::sin(x);
  return Rounded(SineDD(x, 0));
}

double Cosine(double x) {
  if (!(std::fabs(x) < kLimit)) return std::cos(x);
  return Rounded(SineDD(x, 1));
}

double ArcTangent2(double y, double x) {
  if (!std::isfinite(x) || !std::isfinite(y) || x == 0 || y == 0) return std::atan2(y, x);
  // Exact scaling by a power of two keeps the products below in range.
  int exponent = 0;
  std::frexp(std::fmax(std::fabs(x), std::fabs(y)), &exponent);
  x = std::ldexp(x, -exponent);
  y = std::ldexp(y, -exponent);

  // A first guess in the right quadrant...
  const double ax = std::fabs(x), ay = std::fabs(y);
  double guess = ay <= ax ? RoughArcTangent(ay / ax) : kPiOver2[0] + kPiOver2[1] - RoughArcTangent(ax / ay);
  if (x < 0) guess = 2 * (kPiOver2[0] + kPiOver2[1]) - guess;
  if (y < 0) guess = -guess;
  // ...and one step of Newton's method in double-double: the angle between
  // the guess and (x, y) is atan(d) with d = (y cos g - x sin g) / (x cos g
  // + y sin g), which is about 1e-15, so atan(d) = d to far below the last bit.
  const DD s = SineDD(guess, 0), c = SineDD(guess, 1);
  const DD num = Add(Multiply(c, y), Negate(Multiply(s, x)));
  const DD den = Add(Multiply(c, x), Multiply(s, y));
  return Rounded(Add(DD{guess, 0}, Divide(num, den)));
}
