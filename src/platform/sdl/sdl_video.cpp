#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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
  // One 640x480 frame a tick needs no GPU: the frame goes straight into the
  // window's framebuffer (shared memory with the X server), and only the rows
  // that changed since the last flip are written and sent. Starting OpenGL
  // would cost about 70 ms where it runs in software (as under Xvfb), and a
  // renderer would copy every frame twice more. The X11 framebuffer offers no
  // vertical blank to wait for; the game is paced by its own timer anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* target = SDL_GetWindowSurface(Window_);
  if (!target || target->format->BytesPerPixel != 4) {
    error = std::string("The display could not be initialised: ") + SDL_GetError();
    return false;
  }
  DisplayUp_ = true;
  Full_ = true;
  return true;
}

void SdlVideo::FinalizeDisplay() {
  DisplayUp_ = false;
  LastSurface_ = nullptr;
}

void SdlVideo::CloseWindow() {
  FinalizeDisplay();
  if (Window_) SDL_DestroyWindow(Window_);
  Window_ = nullptr;
}

bool SdlVideo::DisplayUsable() { return DisplayUp_ && Window_ && SDL_GetWindowSurface(Window_) != nullptr; }

namespace {

// Writes one row of $00BBGGRR pixels into the window's row, reordering the
// bytes when the window holds red in the high byte.
void WriteRow(const std::uint32_t* src, std::uint32_t* dst, int n, bool swapRedBlue) {
  if (!swapRedBlue) {
    std::memcpy(dst, src, std::size_t(n) * 4);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const std::uint32_t p = src[i];
    dst[i] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
}

}  // namespace

void SdlVideo::Present(const Surface& frame, std::span<const RowSpan> changed) {
  if (!DisplayUp_ || !Window_) return;
  if (!Full_ && changed.empty()) return;  // nothing to send: the window keeps its frame
  SDL_Surface* target = SDL_GetWindowSurface(Window_);
  if (!target || target->format->BytesPerPixel != 4) return;
  if (target != LastSurface_) {
    LastSurface_ = target;
    Full_ = true;
  }
  const int w = std::min(frame.Width(), target->w);
  const int h = std::min(frame.Height(), target->h);
  const Uint32 format = target->format->format;
  const bool direct = format == SDL_PIXELFORMAT_XBGR8888 || format == SDL_PIXELFORMAT_ABGR8888;
  const bool swapped = format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
  const RowSpan whole{0, h};
  if (Full_) changed = std::span<const RowSpan>(&whole, 1);

  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  std::vector<SDL_Rect> bands;
  for (const RowSpan& rows : changed) {
    const int top = std::max(rows.Top, 0), bottom = std::min(rows.Bottom, h);
    if (top >= bottom) continue;
    auto* dst = static_cast<Uint8*>(target->pixels) + std::size_t(top) * target->pitch;
    RowsSent_ += bottom - top;
    if (direct || swapped) {
      for (int y = top; y < bottom; ++y, dst += target->pitch)
        WriteRow(frame.Row(y), reinterpret_cast<std::uint32_t*>(dst), w, swapped);
    } else {
      // Some other 32-bit layout: let SDL convert the rows.
      SDL_ConvertPixels(w, bottom - top, SDL_PIXELFORMAT_XBGR8888, frame.Row(top), frame.Width() * 4, format, dst,
                        target->pitch);
    }
    // Bands a few rows apart go as one: fewer, larger updates cost the X
    // server less than many small ones.
    constexpr int kGap = 8;
    if (!bands.empty() && top - (bands.back().y + bands.back().h) <= kGap)
      bands.back().h = bottom - bands.back().y;
    else
      bands.push_back({0, top, w, bottom - top});
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  if (Full_) {
    Full_ = false;
    SDL_UpdateWindowSurface(Window_);
  } else if (!bands.empty()) {
    SDL_UpdateWindowSurfaceRects(Window_, bands.data(), int(bands.size()));
  }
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
