#include "platform/sdl/sdl_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

SdlSession::~SdlSession() {
  SDL_Quit();  // also after a failed start: it undoes what the start did
}

bool SdlSession::Start(std::string& error) {
  // The game reads key presses, never composed text, so Xlib's input method
  // needs no compose table. Parsing the locale's table is half of SDL's
  // start on X11. No other thread runs yet, and a table the user named is kept.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("No display to open the window on (") + SDL_GetError() +
            "). Is an X server running and DISPLAY set?";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (headless && !(asked && std::strstr(asked, driver))) {
    error = std::string("No display to open the window on (only SDL's \"") + driver +
            "\" video driver is available). Is an X server running and DISPLAY set?";
    return false;
  }
  // Without sound the game goes on silent; the sound output reports it.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    std::fprintf(stderr, "smudgeclash: no audio: %s\n", SDL_GetError());
  return true;
}
