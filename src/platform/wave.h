#pragma once
// A decoded RIFF WAVE sound: mono 16-bit PCM samples at its own rate.
#include <cstdint>
#include <vector>

struct Wave {
  int SampleRate = 44100;
  std::vector<std::int16_t> Samples;
};
