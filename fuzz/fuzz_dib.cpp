// Any bytes given to the bitmap reader either decode to a picture of the
// promised size or raise a clear error; and the header reader accepts
// exactly the files the decoder does, since the game decodes some pictures
// only after its start has read their headers.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool headerPassed = false;
  try {
    const Picture h = ReadDibHeader({data, size}, "fuzz");
    headerPassed = true;
    if (!h.Pixels.empty()) std::abort();
  } catch (const std::runtime_error&) {
  }
  try {
    const Picture p = ReadDib({data, size}, "fuzz");
    if (!headerPassed) std::abort();
    if (p.Width <= 0 || p.Height <= 0 || p.Pixels.size() != std::size_t(p.Width) * std::size_t(p.Height)) std::abort();
  } catch (const std::runtime_error&) {
    if (headerPassed) std::abort();
  }
  return 0;
}
