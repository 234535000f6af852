#include "platform/sdl/sdl_pixels.h"

#include <SDL.h>

#include <cstring>

namespace {

std::uint32_t SwapRedBlue(std::uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// In blocks of eight, which the compiler turns into vector instructions (the
// swap was a fifth of the game's time in a match), then the rest one by one.
void SwapRow(const std::uint32_t* __restrict src, std::uint32_t* __restrict out, int width) {
  int i = 0;
  for (; i + 8 <= width; i += 8)
    for (int k = 0; k < 8; ++k) out[i + k] = SwapRedBlue(src[i + k]);
  for (; i < width; ++i) out[i] = SwapRedBlue(src[i]);
}

}  // namespace

bool IsFrameFormat(std::uint32_t format) { return SDL_BYTESPERPIXEL(format) == 4; }

void WriteFrameRows(const Surface& frame, int top, int bottom, int left, int width, void* pixels, int pitch,
                    std::uint32_t format) {
  auto* dst = static_cast<Uint8*>(pixels);
  if (format == SDL_PIXELFORMAT_XBGR8888 || format == SDL_PIXELFORMAT_ABGR8888) {
    for (int y = top; y < bottom; ++y, dst += pitch) std::memcpy(dst, frame.Row(y) + left, std::size_t(width) * 4);
  } else if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
    // Red in the high byte: swap red and blue.
    for (int y = top; y < bottom; ++y, dst += pitch)
      SwapRow(frame.Row(y) + left, reinterpret_cast<std::uint32_t*>(dst), width);
  } else {
    // Some other 32-bit layout: let SDL convert the rows.
    SDL_ConvertPixels(width, bottom - top, SDL_PIXELFORMAT_XBGR8888, frame.Row(top) + left, frame.Width() * 4, format,
                      dst, pitch);
  }
}
