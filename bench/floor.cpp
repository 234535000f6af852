// The floor: a bare SDL2 program that does nothing but what any 640x480,
// 30-frame game must do on this path. It opens a window, writes a frame into
// the window's framebuffer 30 times a second (paced like the game, by a 33 ms
// deadline) and sends N changed rows of it each time. What it costs is the
// least a game on SDL's window framebuffer can cost.
//
// Usage: smudgeclash_floor [--rows N] [--seconds S]
//   --rows N     rows changed and sent each frame (default 480, the whole frame)
//   --seconds S  quit after S seconds (default: run until the window closes)
#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/tick.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kIntervalMs = TimerIntervalMs;

std::int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void SleepUntil(std::int64_t ns) {
  const timespec at{time_t(ns / 1000000000), long(ns % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

// Writes rows [top, top + n) of the window's pixels in a colour of frame f.
void WriteRows(SDL_Surface* s, int top, int n, int f) {
  const Uint32 colour = SDL_MapRGB(s->format, Uint8(40 + f % 200), 120, Uint8(200 - f % 200));
  for (int y = top; y < top + n; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kWidth; ++x) row[x] = colour;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int rows = kHeight;
  double seconds = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
  }
  if (rows < 0) rows = 0;
  if (rows > kHeight) rows = kHeight;

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                        SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }

  // The first frame, whole.
  WriteRows(surface, 0, kHeight, 0);
  SDL_UpdateWindowSurface(window);

  const std::int64_t start = NowNs();
  const std::int64_t end = seconds > 0 ? start + std::int64_t(seconds * 1e9) : INT64_MAX;
  std::int64_t next = start + kIntervalMs * 1000000LL;
  bool running = true;
  for (int frame = 1; running && next < end; ++frame) {
    SleepUntil(next);
    next += kIntervalMs * 1000000LL;
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = false;
    if (rows == 0) continue;
    // A band of N rows that moves down the frame, as moving sprites would.
    const int top = (frame * 7) % (kHeight - rows + 1);
    WriteRows(surface, top, rows, frame);
    const SDL_Rect band{0, top, kWidth, rows};
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
