// Any bytes given to the bitmap reader either decode to a picture of the
// promised size or raise a clear error.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const Picture p = ReadDib({data, size}, "fuzz");
    if (p.Width <= 0 || p.Height <= 0 || p.Pixels.size() != std::size_t(p.Width) * std::size_t(p.Height)) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
