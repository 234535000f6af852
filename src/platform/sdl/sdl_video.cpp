#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdio>

SdlVideo::~SdlVideo() { CloseWindow(); }

bool SdlVideo::OpenWindow(int width, int height, std::string& error) {
  if (Window_) return true;
  // Not resizable, so no maximise button either; the system picks the place.
  Window_ = SDL_CreateWindow(Caption_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                             SDL_WINDOW_SHOWN);
  if (!Window_) {
    error = std::string("The window could not be opened: ") + SDL_GetError();
    return false;
  }
  Width_ = width;
  Height_ = height;
  if (Icon_.Width > 0) SetIcon(Icon_);
  // The game reads keys, never composed text: an input method must not
  // swallow key presses.
  SDL_StopTextInput();
  return true;
}

bool SdlVideo::InitDisplay(std::string& error) {
  if (!Window_) {
    error = "The display could not be initialised: there is no window.";
    return false;
  }
  FinalizeDisplay();
  // One 640x480 upload a tick needs no GPU. Starting OpenGL costs about 70 ms
  // where it is done in software (as under Xvfb), delaying the first frame,
  // so the software renderer on the window's own framebuffer comes first.
  // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment
  // still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Presenting after the vertical blank where the driver offers it; the game
  // is paced by its own timer, whatever the present does.
  Renderer_ = SDL_CreateRenderer(Window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!Renderer_) Renderer_ = SDL_CreateRenderer(Window_, -1, 0);
  if (!Renderer_) Renderer_ = SDL_CreateRenderer(Window_, -1, SDL_RENDERER_SOFTWARE);
  if (!Renderer_ || !MakeTexture()) {
    error = std::string("The display could not be initialised: ") + SDL_GetError();
    FinalizeDisplay();
    return false;
  }
  return true;
}

bool SdlVideo::MakeTexture() {
  // Surface pixels are $00BBGGRR words: XBGR8888 in memory.
  Texture_ = SDL_CreateTexture(Renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, Width_, Height_);
  return Texture_ != nullptr;
}

void SdlVideo::DropTextures() {
  if (Texture_) SDL_DestroyTexture(Texture_);
  Texture_ = nullptr;
}

void SdlVideo::FinalizeDisplay() {
  DropTextures();
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  Renderer_ = nullptr;
}

void SdlVideo::CloseWindow() {
  FinalizeDisplay();
  if (Window_) SDL_DestroyWindow(Window_);
  Window_ = nullptr;
}

bool SdlVideo::DisplayUsable() {
  if (!Renderer_) return false;
  return Texture_ || MakeTexture();
}

void SdlVideo::Present(const Surface& frame) {
  if (!Texture_ || frame.Width() != Width_ || frame.Height() != Height_) return;
  SDL_UpdateTexture(Texture_, nullptr, frame.Data(), Width_ * 4);
  SDL_RenderCopy(Renderer_, Texture_, nullptr, nullptr);
  SDL_RenderPresent(Renderer_);
}

void SdlVideo::SetCaption(const std::string& text) {
  Caption_ = text;
  if (Window_) SDL_SetWindowTitle(Window_, text.c_str());
}

void SdlVideo::SetIcon(const Picture& icon) {
  Icon_ = icon;
  if (!Window_ || icon.Width <= 0 || icon.Height <= 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.Width, icon.Height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return;
  SDL_LockSurface(s);
  for (int y = 0; y < icon.Height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < icon.Width; ++x) row[x] = 0xFF000000u | icon.At(x, y);  // opaque
  }
  SDL_UnlockSurface(s);
  SDL_SetWindowIcon(Window_, s);
  SDL_FreeSurface(s);
}

void SdlVideo::ShowError(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), Window_);
}
