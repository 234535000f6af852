#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/sdl/sdl_pixels.h"
#include "platform/sdl/sdl_x11.h"

SdlVideo::~SdlVideo() { CloseWindow(); }

bool SdlVideo::OpenWindow(int width, int height, std::string& error) {
  if (Window_) return true;
  FrameWidth_ = width;
  FrameHeight_ = height;
  // The window's framebuffer is never an OpenGL texture behind SDL's back
  // (see InitDisplay).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (Mode_.Plain()) {
    // Not resizable, so no maximise button either; the system picks the place.
    Window_ = SDL_CreateWindow(Caption_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_SHOWN);
  } else {
    // Hidden until it has its size, its place and its renderer (for OpenGL,
    // SDL may have to make the window anew).
    const SDL_Point size = WindowedSize(0);
    Window_ = SDL_CreateWindow(Caption_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                               SDL_WINDOW_HIDDEN | (Mode_.Resizable ? SDL_WINDOW_RESIZABLE : 0));
    // Never smaller than the frame: shrunk, its texts would not be read.
    if (Window_ && Mode_.Resizable) SDL_SetWindowMinimumSize(Window_, width, height);
  }
  if (!Window_) {
    error = std::string("The window could not be opened: ") + SDL_GetError();
    return false;
  }
  if (Icon_.Width > 0) SetIcon(Icon_);
  // The game reads keys, never composed text: an input method must not
  // swallow key presses.
  SDL_StopTextInput();
  if (!Mode_.Plain()) {
    OpenViewIfNeeded();
    PlaceWindow();
    SDL_ShowWindow(Window_);
  }
  return true;
}

bool SdlVideo::InitDisplay(std::string& error) {
  if (!Window_) {
    error = "The display could not be initialised: there is no window.";
    return false;
  }
  FinalizeDisplay();
  if (!View_.IsOpen()) {
    // One 640x480 frame a tick needs no GPU: the frame goes straight into the
    // window's framebuffer (shared memory with the X server), and only the
    // rows that changed since the last flip are written and sent. Starting
    // OpenGL would cost about 70 ms where it runs in software (as under
    // Xvfb), and a renderer would copy every frame twice more. The X11
    // framebuffer offers no vertical blank to wait for; the game is paced by
    // its own timer anyway.
    SDL_Surface* target = SDL_GetWindowSurface(Window_);
    if (!target || target->format->BytesPerPixel != 4) {
      error = std::string("The display could not be initialised: ") + SDL_GetError();
      return false;
    }
  }
  DisplayUp_ = true;
  Full_ = true;
  return true;
}

void SdlVideo::FinalizeDisplay() {
  DisplayUp_ = false;
  LastSurface_ = nullptr;
  LastFrame_ = nullptr;
}

void SdlVideo::CloseWindow() {
  FinalizeDisplay();
  View_.Close();
  if (Window_) SDL_DestroyWindow(Window_);
  Window_ = nullptr;
}

bool SdlVideo::DisplayUsable() {
  // With a renderer on the window, its framebuffer is the renderer's to ask for.
  return DisplayUp_ && Window_ && (View_.IsOpen() || SDL_GetWindowSurface(Window_) != nullptr);
}

void SdlVideo::Present(const Surface& frame, std::span<const RowSpan> changed) {
  if (!DisplayUp_ || !Window_) return;
  LastFrame_ = &frame;
  if (View_.IsOpen()) {
    View_.Present(frame, changed, Full_);
    Full_ = false;
  } else if (!Mode_.Plain()) {
    if (Fit_.Present(Window_, frame, changed, Full_)) Full_ = false;
  } else {
    PresentDirect(frame, changed);
  }
}

void SdlVideo::PresentDirect(const Surface& frame, std::span<const RowSpan> changed) {
  if (!Full_ && changed.empty()) return;  // nothing to send: the window keeps its frame
  SDL_Surface* target = SDL_GetWindowSurface(Window_);
  if (!target || target->format->BytesPerPixel != 4) return;
  if (target != LastSurface_) {
    LastSurface_ = target;
    Full_ = true;
  }
  const int w = std::min(frame.Width(), target->w);
  const int h = std::min(frame.Height(), target->h);
  const RowSpan whole{0, h};
  if (Full_) changed = std::span<const RowSpan>(&whole, 1);

  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  std::vector<SDL_Rect> bands;
  for (const RowSpan& rows : changed) {
    const int top = std::max(rows.Top, 0), bottom = std::min(rows.Bottom, h);
    const int left = std::max(rows.Left, 0), right = std::min(rows.Right, w);
    if (top >= bottom || left >= right) continue;
    WriteFrameRows(frame, top, bottom, left, right - left,
                   static_cast<Uint8*>(target->pixels) + std::size_t(top) * target->pitch + std::size_t(left) * 4,
                   target->pitch, target->format->format);
    // Bands a few rows apart (or sharing rows) go as one, over the columns
    // of both: fewer, larger updates cost the X server less than many small
    // ones. The pixels between them hold what the window already shows.
    constexpr int kGap = 8;
    if (!bands.empty() && top - (bands.back().y + bands.back().h) <= kGap) {
      SDL_Rect& band = bands.back();
      const int l = std::min(band.x, left), r = std::max(band.x + band.w, right);
      const int b = std::max(band.y + band.h, bottom);
      band = {l, band.y, r - l, b - band.y};
    } else {
      bands.push_back({left, top, right - left, bottom - top});
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  RowsSent_ += RowsReached(changed, h);

  if (Full_) {
    Full_ = false;
    SDL_UpdateWindowSurface(Window_);
  } else if (!bands.empty()) {
    SDL_UpdateWindowSurfaceRects(Window_, bands.data(), int(bands.size()));
  }
}

void SdlVideo::Repaint() {
  Full_ = true;
  if (LastFrame_) Present(*LastFrame_, {});
}

void SdlVideo::SetMode(DisplayMode mode) {
  const DisplayMode before = Mode_;
  Mode_ = mode;
  if (!Window_ || mode == before) return;
  OpenViewIfNeeded();
  PlaceWindow();
  if (!NeedsView()) View_.Close();  // the window's own framebuffer again
  Repaint();
}

bool SdlVideo::NeedsView() const {
  if (Mode_.Plain()) return false;
  return Mode_.Scaling == ScaleMode::Integer || !SdlFitView::Supports(SDL_GetWindowPixelFormat(Window_));
}

bool SdlVideo::OpenViewIfNeeded() {
  if (!NeedsView() || View_.IsOpen()) return true;
  std::string error;
  if (View_.Open(Window_, FrameWidth_, FrameHeight_, error)) return true;
  std::fprintf(stderr, "smudgeclash: the frame cannot be shown enlarged (%s); it is shown plain\n", error.c_str());
  Mode_ = DisplayMode{};
  return false;
}

SDL_Point SdlVideo::WindowedSize(int display) const {
  const int scale = Mode_.Scale;
  SDL_Rect usable{};
  if (scale == 1 || SDL_GetDisplayUsableBounds(display, &usable) != 0 ||
      (FrameWidth_ * scale <= usable.w && FrameHeight_ * scale <= usable.h))
    return {FrameWidth_ * scale, FrameHeight_ * scale};
  // Too large for the screen: the largest window that fits, in whole
  // factors or, to fit, as large as the screen allows (never below 1x).
  SDL_Point size{FrameWidth_ * ScaleThatFits(scale, usable.w, usable.h),
                 FrameHeight_ * ScaleThatFits(scale, usable.w, usable.h)};
  if (Mode_.Scaling == ScaleMode::Fit) {
    const TRect fit = FitArea(usable.w, usable.h);
    size = {std::max(fit.Right - fit.Left, FrameWidth_), std::max(fit.Bottom - fit.Top, FrameHeight_)};
  }
  std::fprintf(stderr, "smudgeclash: a window %d times larger does not fit the screen (%dx%d); it is %dx%d\n", scale,
               usable.w, usable.h, size.x, size.y);
  return size;
}

void SdlVideo::PlaceWindow() {
  const int display = std::max(SDL_GetWindowDisplayIndex(Window_), 0);
  if (Mode_.Fullscreen) {
    if (HasWindowManager(Window_)) {
      SDL_SetWindowFullscreen(Window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      // Nobody to ask: the window takes the screen's place and size itself.
      SDL_Rect bounds{};
      if (SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(Window_, bounds.x, bounds.y);
        SDL_SetWindowSize(Window_, bounds.w, bounds.h);
      }
    }
  } else if (SDL_GetWindowFlags(Window_) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(Window_, 0);  // the window manager gives the window its place back
  } else {
    const SDL_Point size = WindowedSize(display);
    int w = 0, h = 0;
    SDL_GetWindowSize(Window_, &w, &h);
    if (w != size.x || h != size.y) {
      SDL_SetWindowSize(Window_, size.x, size.y);
      SDL_SetWindowPosition(Window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
  }
  SDL_ShowCursor(Mode_.Fullscreen ? SDL_DISABLE : SDL_ENABLE);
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
