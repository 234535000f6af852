#include "platform/pixel_buffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

std::vector<TColor> ZeroedPixels(std::size_t count) {
  std::vector<TColor> pixels;
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // Small buffers come from pages the heap has mapped already.
  constexpr std::size_t kLarge = 256 * 1024;
  if (count * sizeof(TColor) >= kLarge) {
    pixels.reserve(count);
    // Whole pages inside the buffer only. A kernel without this advice (before
    // 5.14), or with larger pages, refuses it, and the fill maps the pages.
    constexpr std::uintptr_t kPage = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(pixels.data()) + kPage - 1) & ~(kPage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(pixels.data() + count) & ~(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  }
#endif
  pixels.assign(count, 0);
  return pixels;
}
