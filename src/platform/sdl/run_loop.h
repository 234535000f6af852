#pragma once
// The application's message loop on SDL: window events and key presses go to
// the loop core (platform/loop_core.h) between ticks, controller events to
// the controllers, and the frame timer's tick runs from idle time, paced by
// deadlines on a millisecond clock.

#include "platform/application.h"
#include "platform/dx_timer.h"
#include "platform/loop_core.h"

class SdlPads;
class SdlVideo;

// Runs until the window is closed or the application is asked to quit. An
// error escaping a handler is shown, and the loop goes on. The controllers
// start after the first tick. A window exposed or resized shows its last
// frame again at once, paused or not.
//
// Setting SMUDGECLASH_TICK_LOG to a file name appends the wall-clock start
// of every tick, in milliseconds, to that file (for measuring the pace).
// Setting SMUDGECLASH_FRAME_STATS prints the ticks run and the rows sent to
// the window on stderr when the loop ends.
void RunMessageLoop(TApplication& application, TDXTimer& timer, SdlVideo& video, SdlPads& pads,
                    const LoopHandlers& on);
