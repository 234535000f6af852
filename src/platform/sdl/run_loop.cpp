#include "platform/sdl/run_loop.h"

#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_video.h"

namespace {

using Clock = std::chrono::steady_clock;

// The timer's millisecond clock, counted from the start of the loop.
class MillisecondClock {
 public:
  std::uint32_t Now() const {
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start_).count());
  }
  Clock::time_point At(std::uint32_t ms) const { return Start_ + std::chrono::milliseconds(ms); }

 private:
  Clock::time_point Start_ = Clock::now();
};

// Appends the start of every tick to the file named by SMUDGECLASH_TICK_LOG.
class TickLog {
 public:
  TickLog() {
    if (const char* path = std::getenv("SMUDGECLASH_TICK_LOG"); path && *path) File_ = std::fopen(path, "a");
  }
  ~TickLog() {
    if (File_) std::fclose(File_);
  }
  TickLog(const TickLog&) = delete;
  TickLog& operator=(const TickLog&) = delete;

  // Logs the start of a tick when one is due.
  void Tick(bool due) {
    if (!File_ || !due) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(File_, "%.3f\n", double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6);
    std::fflush(File_);
  }

 private:
  std::FILE* File_ = nullptr;
};

// Sleeps until `deadline`. The loop does not block in SDL's own event wait:
// in SDL 2.26 that wakes itself with an X event sent to the window over a
// second connection, and when the window is closed just then the event can
// reach the destroyed window, and Xlib ends the program with status 1.
// Events are all handled before every tick, so sleeping to the deadline
// holds none of them past the tick they come before.
void SleepUntil(Clock::time_point deadline) {
  // steady_clock is CLOCK_MONOTONIC on Linux.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
  const timespec at{time_t(ns / 1000000000), long(ns % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

// How often the loop looks for events while no tick is due (paused).
constexpr auto kIdlePoll = std::chrono::milliseconds(10);

}  // namespace

void RunMessageLoop(TApplication& application, TDXTimer& timer, SdlVideo& video, SdlPads& pads,
                    const LoopHandlers& on) {
  MillisecondClock clock;
  TickLog tickLog;
  LoopCore core(application, timer, on,
                [&](const std::string& error) { video.ShowError(application.Title, error); });

  auto handle = [&](const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        application.Terminate();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          video.Repaint();  // no tick may come to do it while paused
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) core.FocusChanged(true, clock.Now());
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) core.FocusChanged(false, clock.Now());
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11) {
          if (!event.key.repeat) core.ToggleFullscreen();
          break;
        }
        if (auto press = KeyPressOf(event)) core.KeyDown(press->Key, press->Shift);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
        pads.HandleEvent(event);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        video.Invalidate();
        break;
      default:
        break;
    }
  };

  while (!application.Terminated()) {
    pads.Update(clock.Now());
    SDL_Event event;
    while (!application.Terminated() && SDL_PollEvent(&event)) handle(event);
    if (application.Terminated()) break;

    if (!core.Running()) {
      SleepUntil(Clock::now() + kIdlePoll);
      continue;
    }
    const std::uint32_t now = clock.Now();
    tickLog.Tick(core.Due(now));
    if (!core.TickIfDue(now)) {
      SleepUntil(clock.At(core.NextDueMs()));
      continue;
    }
    pads.Start();  // once the first frame is on screen
    // Straight to sleep: the events that come meanwhile are handled before the
    // next tick all the same, and looking for them now too would double the
    // X round trips of every tick.
    if (!application.Terminated() && core.Running() && !timer.Due(clock.Now()))
      SleepUntil(clock.At(core.NextDueMs()));
  }
  if (std::getenv("SMUDGECLASH_FRAME_STATS"))
    std::fprintf(stderr, "smudgeclash: %lld ticks, %lld rows sent\n", core.Ticks(), video.RowsSent());
}
