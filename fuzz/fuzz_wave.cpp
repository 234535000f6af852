// Any bytes given to the sound reader either decode to samples or raise a
// clear error.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const Wave w = ReadWaveFile({data, size}, "fuzz");
    if (w.Samples.size() * 2 > size) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
