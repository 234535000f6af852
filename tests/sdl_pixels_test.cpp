// The frame's rows as they land in SDL's window buffers: every 32-bit layout
// shows each pixel's own red, green and blue, at any width.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/sdl/sdl_pixels.h"

TEST(SdlPixels, RowsKeepEveryColourInEachLayoutAndWidth) {
  std::mt19937 random(7);
  for (std::uint32_t format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XBGR8888,
                               SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRA8888}) {
    SDL_PixelFormat* layout = SDL_AllocFormat(format);
    ASSERT_NE(layout, nullptr) << SDL_GetError();
    // Widths around the blocks of eight, and the whole frame.
    for (int width : {1, 7, 8, 9, 15, 16, 17, 640}) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", width " + std::to_string(width));
      Surface frame(width, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x) frame.Row(y)[x] = random() & 0xFFFFFF;
      const int pitch = width * 4 + 8;  // padded rows, as SDL's may be
      std::vector<std::uint8_t> buffer(std::size_t(pitch) * 2, 0xEE);
      WriteFrameRows(frame, 1, 3, 0, width, buffer.data(), pitch, format);
      for (int y = 1; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
          std::uint32_t p;
          std::memcpy(&p, &buffer[std::size_t(y - 1) * pitch + std::size_t(x) * 4], 4);
          Uint8 r, g, b;
          SDL_GetRGB(p, layout, &r, &g, &b);
          const TColor want = frame.Row(y)[x];
          ASSERT_EQ((TColor(b) << 16) | (TColor(g) << 8) | r, want) << "at " << x << "," << y;
        }
        // Nothing past the row's pixels is written.
        for (int i = width * 4; i < pitch; ++i) ASSERT_EQ(buffer[std::size_t(y - 1) * pitch + std::size_t(i)], 0xEE);
      }
    }
    SDL_FreeFormat(layout);
  }
}
