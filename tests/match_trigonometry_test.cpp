// The game's sine, cosine and arc tangent: correctly rounded (so the same on
// every build), including where a C library is half an ulp off.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "match/trigonometry.h"

namespace {

// How far `got` is from `exact`, in units in the last place of `got`.
long double UlpsOff(double got, long double exact) {
  const double ulp = std::nextafter(std::fabs(got), std::numeric_limits<double>::infinity()) - std::fabs(got);
  return std::fabs((long double)got - exact) / ulp;
}

}  // namespace

TEST(Trigonometry, HardCasesRoundCorrectly) {
  // Values whose exact result lies a hair from halfway between two doubles,
  // checked to 70 digits; glibc 2.36 rounds each of these the other way.
  struct Case {
    const char* What;
    double X, Want;
  };
  const Case sines[] = {
      {"a brush's heading, pi/4 turned six steps left", 0x1.c260f3fa8846bp-3, 0x1.bec1e23d21f67p-3},
      {"-15.6", -0x1.f3964bf653e53p+3, -0x1.88116818066cfp-4},
      {"-0.18", -0x1.6bcde547ded09p-3, -0x1.69e4da4b0e559p-3},
      {"-6229.9", -0x1.855ecd959ca2dp+12, 0x1.2be408085d3efp-3},
  };
  for (const Case& c : sines) EXPECT_EQ(Sine(c.X), c.Want) << c.What;
  const Case cosines[] = {
      {"-8.58", -0x1.12ad7d58f7d11p+3, -0x1.5552451d4a689p-1},
      {"2.07", 0x1.097ca260efd98p+1, -0x1.ede98b30b1ffdp-2},
      {"-4.54", -0x1.2268a758cd968p+2, -0x1.64127866d018dp-3},
  };
  for (const Case& c : cosines) EXPECT_EQ(Cosine(c.X), c.Want) << c.What;
  struct Atan {
    double Y, X, Want;
  };
  const Atan atans[] = {
      {-0x1.2de1e3311baa9p+9, -0x1.d15ea62b12e3ap+7, -0x1.f04b05637e78ep+0},
      {-0x1.96be5a8338750p+5, 0x1.4ad73404a1502p+9, -0x1.3a1d8c86e8565p-4},
      {-0x1.de4e9340d14f8p+8, 0x1.cb7cbf00f6c8cp+7, -0x1.1f7da24862f48p+0},
  };
  for (const Atan& c : atans) EXPECT_EQ(ArcTangent2(c.Y, c.X), c.Want) << c.Y << ", " << c.X;
}

TEST(Trigonometry, WithinHalfAnUlpAcrossTheGamesRange) {
  // Against the 64-bit long double functions: a correctly rounded result is
  // within half an ulp of the exact value (the slack covers long double's
  // own error). Headings as the game makes them, by turning from the start
  // angles, and anything else a match can reach.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> wide(-900, 900), coordinate(-700, 700);
  constexpr long double kHalf = 0.5L + 1e-4L;
  constexpr double kTurn = 0.03 * std::numbers::pi;
  double heading = std::numbers::pi * 1.25;
  for (int i = 0; i < 200000; ++i) {
    heading += (random() % 2 ? kTurn : -kTurn);
    for (const double x : {heading, wide(random) * std::pow(10.0, -double(random() % 10))}) {
      ASSERT_LE(UlpsOff(Sine(x), sinl(x)), kHalf) << std::hexfloat << x;
      ASSERT_LE(UlpsOff(Cosine(x), cosl(x)), kHalf) << std::hexfloat << x;
    }
    const double y = coordinate(random), x = coordinate(random);
    ASSERT_LE(UlpsOff(ArcTangent2(y, x), atan2l(y, x)), kHalf) << std::hexfloat << y << ", " << x;
  }
}

TEST(Trigonometry, SpecialValues) {
  const double pi = std::numbers::pi, inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Sine(0.0), 0.0);
  EXPECT_TRUE(std::signbit(Sine(-0.0)));
  EXPECT_EQ(Cosine(0.0), 1.0);
  EXPECT_EQ(Cosine(-0.0), 1.0);
  EXPECT_EQ(Sine(1e-300), 1e-300);
  EXPECT_TRUE(std::isnan(Sine(inf)));
  EXPECT_TRUE(std::isnan(Cosine(std::nan(""))));
  EXPECT_EQ(ArcTangent2(0.0, -1.0), pi);
  EXPECT_EQ(ArcTangent2(-0.0, -1.0), -pi);
  EXPECT_EQ(ArcTangent2(1.0, 0.0), pi / 2);
  EXPECT_EQ(ArcTangent2(-1.0, 0.0), -pi / 2);
  EXPECT_EQ(ArcTangent2(1.0, 1.0), pi / 4);
  EXPECT_EQ(ArcTangent2(-1.0, -1.0), -3 * pi / 4);
  EXPECT_EQ(ArcTangent2(1e300, 1e-300), pi / 2);
  EXPECT_EQ(ArcTangent2(1e-300, -1e300), pi);
  EXPECT_TRUE(std::isnan(ArcTangent2(std::nan(""), 1.0)));
}
