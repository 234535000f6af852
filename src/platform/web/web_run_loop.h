#pragma once
// The game's loop in the page: the browser's key and focus events go to the
// loop core (platform/loop_core.h) as they come, and the frame timer's tick
// runs from a timer set for its deadline on a millisecond clock. The page runs nothing while
// the game is paused. When the application is asked to quit, the loop ends
// the game and leaves a still page that says so.
#include <cstdint>
#include <functional>

#include "platform/application.h"
#include "platform/dx_timer.h"
#include "platform/loop_core.h"

class WebAudio;
class WebKeys;
class WebVideo;

struct WebLoopHandlers {
  LoopHandlers Form;
  // Ends the game (destroys the form); the loop hears no more events.
  std::function<void()> Ended;
};

// Starts the loop and returns; it runs on the browser's events. The
// application, timer and devices must live until Ended has run.
void RunWebLoop(TApplication& application, TDXTimer& timer, WebVideo& video, WebKeys& keys, WebAudio& audio,
                WebLoopHandlers on);
