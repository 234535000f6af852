// The SDL sound device sleeps through silence and wakes for the next sound,
// on SDL's dummy driver (which plays in real time, like a card).
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sdl/sdl_audio.h"

namespace {

using namespace std::chrono_literals;

// Waits up to five seconds for `done`.
template <typename Done>
bool WaitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(SdlAudio, SleepsInSilenceAndWakesForTheNextSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no SDL audio: " << SDL_GetError();
  {
    std::atomic<int> fills{0};
    std::atomic<bool> playing{false};
    SdlAudio audio;
    audio.SleepAfterMs = 200;
    std::string error;
    ASSERT_TRUE(audio.Open(44100, [&](std::int16_t*, int) { ++fills; return playing.load(); }, error)) << error;
    EXPECT_TRUE(audio.Awake());
    EXPECT_TRUE(WaitFor([&] { return fills > 0; })) << "the device plays";
    EXPECT_TRUE(WaitFor([&] { return !audio.Awake(); })) << "silence puts it to sleep";
    const int asleep = fills;
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(fills, asleep) << "asleep, it asks for nothing";

    // A sound starts: the device opens again and plays it for as long as it lasts.
    audio.Lock();
    playing = true;
    audio.Unlock();
    audio.Wake();
    EXPECT_TRUE(WaitFor([&] { return fills > asleep + 20; })) << "awake again";
    EXPECT_TRUE(audio.Awake()) << "no sleep while a sound plays";
    playing = false;
    EXPECT_TRUE(WaitFor([&] { return !audio.Awake(); })) << "asleep again after the sound";
    audio.Wake();
    EXPECT_TRUE(WaitFor([&] { return audio.Awake(); }));
    audio.Close();
    EXPECT_FALSE(audio.Awake());
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
