#pragma once
// What the X server behind a window offers, where SDL does not say. Windows
// on other video drivers (Wayland, say) answer as on a desktop whose
// compositor does all of it.
struct SDL_Window;

// Whether a window manager runs: only one can make a window full screen
// when SDL asks. Without one (a bare X server, a kiosk, Xvfb) SDL 2.26
// leaves the window as it was while reporting it full screen.
bool HasWindowManager(SDL_Window* window);

// Whether OpenGL may run on a graphics card here: the X server offers direct
// rendering (DRI2 or DRI3). Without it OpenGL runs in software, slower than
// SDL's own software renderer.
bool MayRenderOnGpu(SDL_Window* window);
