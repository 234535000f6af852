// The enlarged frame through SDL's software renderer, on SDL's dummy video
// driver: whole blocks of one pixel each, centred on black, and presents that
// upload only the changed rows show what a whole present would.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/display_mode.h"
#include "platform/sdl/sdl_scaled_view.h"

namespace {

// Every pixel different: red and green from x and y, blue from their high bits.
void Paint(Surface& frame, std::uint32_t salt) {
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      frame.Row(y)[x] =
          (std::uint32_t(x & 255) | std::uint32_t(y & 255) << 8 | std::uint32_t((x >> 8) | (y >> 8) << 2) << 16) ^ salt;
}

// The number of the window's pixels that differ from `frame` enlarged into
// `area`, black around it.
int Mismatches(SDL_Window* window, const Surface& frame, const TRect& area) {
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  const int k = (area.Right - area.Left) / frame.Width();
  int bad = 0;
  for (int y = 0; y < shown->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch);
    for (int x = 0; x < shown->w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(row[x], shown->format, &r, &g, &b);
      const std::uint32_t got = std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
      const bool inside = x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
      const std::uint32_t want = inside ? frame.Row((y - area.Top) / k)[(x - area.Left) / k] & 0xFFFFFF : 0;
      bad += got != want;
    }
  }
  return bad;
}

}  // namespace

TEST(SdlScaledView, ShowsTheFrameEnlargedAndUploadsOnlyChangedRows) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1940, 1500}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SDL_Window* window = SDL_CreateWindow("view", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
      SdlScaledView view;
      std::string error;
      ASSERT_TRUE(view.Open(window, 640, 480, error)) << error;
      const TRect area = FrameArea(w, h);
      Surface frame(640, 480);
      Paint(frame, 0);
      view.Present(frame, {}, true);
      EXPECT_EQ(Mismatches(window, frame, area), 0);
      EXPECT_EQ(view.RowsSent(), 480);

      // Two bands change; only they are uploaded and drawn again.
      const std::vector<RowSpan> changed{{0, 3}, {200, 317}};
      Surface next(640, 480);
      next.CopyFrom(frame);
      Paint(frame, 0x5A5A5A);
      for (const RowSpan& band : changed)
        for (int y = band.Top; y < band.Bottom; ++y) std::copy_n(frame.Row(y), 640, next.Row(y));
      view.Present(next, changed, false);
      EXPECT_EQ(Mismatches(window, next, area), 0);
      EXPECT_EQ(view.RowsSent(), 480 + 3 + 117);

      view.Present(next, {}, false);  // nothing changed: nothing sent
      EXPECT_EQ(view.RowsSent(), 600);
    }
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
