#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = SoundRate;

using Signal = std::vector<double>;

// A two-pole resonant band-pass, for noise colouring and vowels.
struct Resonator {
  double A1 = 0, A2 = 0, Gain = 0, Y1 = 0, Y2 = 0;
  void Tune(double freq, double bandwidth) {
    const double r = std::exp(-Pi * bandwidth / Rate);
    A1 = 2 * r * std::cos(2 * Pi * freq / Rate);
    A2 = -r * r;
    Gain = 1 - r;
  }
  double Step(double x) {
    const double y = Gain * x + A1 * Y1 + A2 * Y2;
    Y2 = Y1;
    Y1 = y;
    return y;
  }
};

struct OnePole {
  double K = 0, Y = 0;
  void Cutoff(double freq) { K = 1 - std::exp(-2 * Pi * freq / Rate); }
  double Step(double x) { return Y += K * (x - Y); }
};

double Saw(double phase) { return 2 * (phase - std::floor(phase)) - 1; }

// Removes any DC, fades both ends so they start and stop at silence, and
// scales the peak to `peakDb` dBFS.
Samples Finish(Signal s, double peakDb, double fadeInMs = 3, double fadeOutMs = 8) {
  double mean = 0;
  for (double v : s) mean += v;
  mean /= double(s.size());
  for (double& v : s) v -= mean;
  const std::size_t in = std::min(s.size() / 2, std::size_t(fadeInMs * Rate / 1000));
  const std::size_t out = std::min(s.size() / 2, std::size_t(fadeOutMs * Rate / 1000));
  for (std::size_t i = 0; i < in; ++i) s[i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(in));
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(out));
  s.front() = 0;
  s.back() = 0;
  // The fades may leave a little DC: take it out with a window that is
  // zero at both ends, so the ends stay silent.
  mean = 0;
  double weight = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double w = std::sin(Pi * double(i) / double(s.size() - 1));
    mean += s[i];
    weight += w;
  }
  for (std::size_t i = 0; i < s.size(); ++i) s[i] -= mean / weight * std::sin(Pi * double(i) / double(s.size() - 1));
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  const double scale = peak > 0 ? 32767.0 * std::pow(10.0, peakDb / 20) / peak : 0;
  Samples out16(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) out16[i] = std::int16_t(std::nearbyint(s[i] * scale));
  return out16;
}

double Time(std::size_t i) { return double(i) / Rate; }

}  // namespace

Samples SynthBounce() {
  // A spring: a low twang whose pitch wobbles fast and settles as it dies.
  Signal s(32205);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double wobble = std::sin(2 * Pi * 14 * t) * 0.35 * std::exp(-t * 3.2);
    const double freq = (150 + 160 * std::exp(-t * 9)) * (1 + wobble);
    phase += freq / Rate;
    const double env = std::min(1.0, t / 0.004) * std::exp(-t * 4.2);
    s[i] = env * (std::sin(2 * Pi * phase) + 0.3 * std::sin(4 * Pi * phase) + 0.12 * std::sin(6 * Pi * phase));
  }
  return Finish(s, -2);
}

Samples SynthNoPaint() {
  // A buzzer that runs down: a rough square-ish saw gliding from high to low.
  Signal s(44100);
  double phase = 0, phase2 = 0;
  OnePole tone;
  tone.Cutoff(2400);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double freq = 420 * std::pow(0.16, t);  // about 420 Hz down to 67 Hz
    phase += freq / Rate;
    phase2 += freq * 1.012 / Rate;
    const double raw = Saw(phase) + Saw(phase2) + 0.6 * (std::sin(2 * Pi * phase) > 0 ? 1 : -1);
    const double env = std::min(1.0, t / 0.01) * (t > 0.8 ? (1 - t) / 0.2 : 1.0);
    s[i] = tone.Step(raw) * env * (0.85 + 0.15 * std::sin(2 * Pi * 9 * t));
  }
  return Finish(s, -4);
}

Samples SynthPaint() {
  // A wet slap of paint, its spatter and slosh, then a few drips.
  Signal s(76082);
  Prng rng(0xC0105);
  Resonator body, spatter, gurgle;
  body.Tune(380, 420);
  spatter.Tune(2600, 2200);
  OnePole dull, slosh;
  dull.Cutoff(1800);
  slosh.Cutoff(700);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double noise = rng.Signed();
    const double slap = body.Step(noise) * 9 * std::exp(-t * 14) * std::min(1.0, t / 0.003);
    const double spray = spatter.Step(noise) * 2.2 * std::exp(-t * 7) * (0.6 + 0.4 * std::sin(2 * Pi * 23 * t));
    if (i % 64 == 0) gurgle.Tune(300 + 250 * ValueNoise(t * 1000, 0, 40, 3), 80);
    const double wet = gurgle.Step(slosh.Step(noise)) * 14 * std::exp(-t * 2.6) * std::min(1.0, t / 0.05);
    s[i] = dull.Step(slap) * 1.4 + spray + wet;
  }
  // Drips: short bubbles whose pitch rises quickly.
  const double drips[][2]{{0.42, 520}, {0.71, 640}, {0.98, 470}, {1.27, 700}, {1.5, 560}};
  for (const auto& d : drips) {
    const std::size_t start = std::size_t(d[0] * Rate);
    double phase = 0;
    for (std::size_t i = 0; start + i < s.size() && i < std::size_t(0.16 * Rate); ++i) {
      const double t = Time(i);
      phase += d[1] * (1 + t * 18) / Rate;
      s[start + i] += 3.0 * std::sin(2 * Pi * phase) * std::min(1.0, t / 0.002) * std::exp(-t * 40);
    }
  }
  return Finish(s, -2, 2, 30);
}

Samples SynthScream() {
  // "Aaaah!": a bright voice with a wide vibrato through two vowel formants,
  // rising, holding and cracking downwards.
  Signal s(48076);
  Prng rng(0x5C4EA3);
  Resonator f1, f2, f3;
  f1.Tune(850, 110);
  f2.Tune(1350, 140);
  f3.Tune(2900, 220);
  double phase = 0;
  const double length = double(s.size()) / Rate;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    double pitch = 520 + 380 * std::min(1.0, t / 0.18);
    if (t > 0.7) pitch -= (t - 0.7) * 900;
    pitch *= 1 + 0.045 * std::sin(2 * Pi * 7.5 * t) + 0.01 * rng.Signed();
    phase += pitch / Rate;
    const double source = Saw(phase) + 0.25 * rng.Signed();
    const double voiced = f1.Step(source) * 1.0 + f2.Step(source) * 0.8 + f3.Step(source) * 0.35;
    const double env = std::min(1.0, t / 0.06) * std::min(1.0, (length - t) / 0.25);
    s[i] = voiced * env;
  }
  return Finish(s, -2);
}

Samples SynthSpeed() {
  // Air rushing past: noise through a band that sweeps up and back down.
  Signal s(20838);
  Prng rng(0x5BEED);
  Resonator band, band2;
  const double length = double(s.size()) / Rate;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double x = t / length;
    const double centre = 350 + 2600 * std::sin(Pi * std::pow(x, 0.8));
    if (i % 32 == 0) {
      band.Tune(centre, centre * 0.35);
      band2.Tune(centre * 1.9, centre * 0.5);
    }
    const double noise = rng.Signed();
    const double env = std::pow(std::sin(Pi * x), 1.6);
    s[i] = (band.Step(noise) + 0.5 * band2.Step(noise)) * env;
  }
  return Finish(s, -3);
}

Samples SynthThud() {
  // Something heavy landing: a low knock dropping in pitch, with a dull hit.
  Signal s(11163);
  Prng rng(0x7D0D);
  OnePole dull;
  dull.Cutoff(500);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    phase += (72 + 110 * std::exp(-t * 25)) / Rate;
    const double knock = (std::sin(2 * Pi * phase) + 0.4 * std::sin(2 * Pi * 2.3 * phase) * std::exp(-t * 20)) *
                         std::exp(-t * 13);
    const double hit = dull.Step(rng.Signed()) * 4 * std::exp(-t * 60);
    s[i] = (knock + hit) * std::min(1.0, t / 0.0015);
  }
  return Finish(s, -1.5, 1, 20);
}

Samples SynthClick() {
  // A crisp tick: a few cycles of a bright tone, over almost at once.
  Signal s(479);
  Prng rng(0xC11C);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    s[i] = (std::sin(2 * Pi * 2200 * t) + 0.5 * std::sin(2 * Pi * 3700 * t) + 0.25 * rng.Signed()) * std::exp(-t * 600);
  }
  return Finish(s, -6, 0.3, 2);
}

Samples SynthTada() {
  // Ta-daa: a short chord, then a longer, brighter one a fourth higher.
  Signal s(25863);
  const auto note = [&](double start, double end, double freq, double level) {
    double phase = 0;
    for (std::size_t i = std::size_t(start * Rate); i < s.size() && i < std::size_t(end * Rate); ++i) {
      const double t = Time(i) - start, left = end - Time(i);
      phase += freq * (1 + 0.004 * std::sin(2 * Pi * 5.5 * t) * std::min(1.0, t / 0.15)) / Rate;
      double v = 0;
      // Brass-like: many harmonics that fall off gently.
      for (int h = 1; h <= 8; ++h) v += std::sin(2 * Pi * h * phase) / (h * 0.9 + 0.4 * h * h * 0.1);
      const double env = std::min(1.0, t / 0.012) * std::min(1.0, left / 0.05) * (0.75 + 0.25 * std::exp(-t * 8));
      s[i] += v * env * level;
    }
  };
  for (double f : {392.0, 493.9, 587.3}) note(0.0, 0.14, f, 0.8);            // G major
  for (double f : {523.3, 659.3, 784.0, 1046.5}) note(0.15, 0.586, f, 1.0);  // C major
  return Finish(s, -2, 2, 40);
}
