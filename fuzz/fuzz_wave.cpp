// Any bytes given to the sound reader either decode to samples or raise a
// clear error; and the header reader accepts exactly the files the decoder
// does, since the game decodes its sounds only after its start has read
// their headers.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool headerPassed = false;
  try {
    const Wave h = ReadWaveHeader({data, size}, "fuzz");
    headerPassed = true;
    if (!h.Samples.empty()) std::abort();
  } catch (const std::runtime_error&) {
  }
  try {
    const Wave w = ReadWaveFile({data, size}, "fuzz");
    if (!headerPassed) std::abort();
    if (w.Samples.size() * 2 > size) std::abort();
  } catch (const std::runtime_error&) {
    if (headerPassed) std::abort();
  }
  return 0;
}
