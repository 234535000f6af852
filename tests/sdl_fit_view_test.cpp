// The frame fitted into the window's framebuffer, on SDL's dummy video
// driver: the largest 4:3 area centred on black, the same picture whether
// sent whole or by changed rows, and laid out afresh when the window's size
// changes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <random>
#include <vector>

#include "platform/display_mode.h"
#include "platform/sdl/sdl_fit_view.h"

namespace {

void Paint(Surface& frame, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) frame.Row(y)[x] = random() & 0xFFFFFF;
}

// The window's pixels as $00BBGGRR, row by row.
std::vector<std::uint32_t> Shown(SDL_Window* window) {
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < shown->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch);
    for (int x = 0; x < shown->w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(row[x], shown->format, &r, &g, &b);
      pixels.push_back(std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16);
    }
  }
  return pixels;
}

// What the frame fitted into w x h looks like, made apart from any window.
std::vector<std::uint32_t> Expected(const Surface& frame, int w, int h) {
  const TRect area = FitArea(w, h);
  const int aw = area.Right - area.Left, ah = area.Bottom - area.Top;
  SharpScaler scaler;
  scaler.Configure(frame.Width(), frame.Height(), aw, ah, false);
  std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0);
  scaler.Write(frame, {0, 0, aw, ah}, pixels.data() + std::size_t(area.Top) * std::size_t(w) + std::size_t(area.Left),
               w * 4);
  return pixels;
}

}  // namespace

TEST(SdlFitView, FitsTheFrameCentredOnBlackAndSendsOnlyWhatChanged) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("fit", 0, 0, 1366, 768, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    SdlFitView view;
    Surface frame(640, 480);
    Paint(frame, 1);
    ASSERT_TRUE(view.Present(window, frame, {}, true));
    EXPECT_EQ(view.Area(), (TRect{171, 0, 1195, 768}));
    EXPECT_TRUE(Shown(window) == Expected(frame, 1366, 768));
    EXPECT_EQ(view.RowsSent(), 480);

    // Two bands change; the window shows what a whole present would.
    const std::vector<RowSpan> changed{{0, 3, 0, 64}, {200, 317}, {479, 480, 600, 640}};
    Surface next(640, 480);
    next.CopyFrom(frame);
    Paint(frame, 2);
    for (const RowSpan& band : changed)
      for (int y = band.Top; y < band.Bottom; ++y)
        for (int x = band.Left; x < std::min(band.Right, 640); ++x) next.Row(y)[x] = frame.Row(y)[x];
    ASSERT_TRUE(view.Present(window, next, changed, false));
    EXPECT_TRUE(Shown(window) == Expected(next, 1366, 768));
    EXPECT_EQ(view.RowsSent(), 480 + 3 + 117 + 1);
    view.Present(window, next, {}, false);  // nothing changed: nothing sent
    EXPECT_EQ(view.RowsSent(), 601);

    // A window resized: the frame fitted afresh, whole, however little changed.
    SDL_SetWindowSize(window, 1000, 700);
    ASSERT_TRUE(view.Present(window, next, {}, false));
    EXPECT_EQ(view.Area(), (TRect{33, 0, 966, 700}));
    EXPECT_TRUE(Shown(window) == Expected(next, 1000, 700));
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
