#include "platform/sdl/sdl_fit_view.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/display_mode.h"

bool SdlFitView::Supports(std::uint32_t format) {
  return format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888 ||
         format == SDL_PIXELFORMAT_XBGR8888 || format == SDL_PIXELFORMAT_ABGR8888;
}

bool SdlFitView::Present(SDL_Window* window, const Surface& frame, std::span<const RowSpan> changed, bool whole) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target || !Supports(target->format->format)) return false;
  if (target != Target_ || target->w != TargetWidth_ || target->h != TargetHeight_) {
    Target_ = target;
    TargetWidth_ = target->w;
    TargetHeight_ = target->h;
    Area_ = FitArea(target->w, target->h);
    // The frame is $00BBGGRR; windows with red in the high byte want it swapped.
    const std::uint32_t format = target->format->format;
    Scaler_.Configure(frame.Width(), frame.Height(), Area_.Right - Area_.Left, Area_.Bottom - Area_.Top,
                      format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888);
    whole = true;
  }
  if (!whole && changed.empty()) return true;  // the window keeps its frame

  const RowSpan all{0, frame.Height()};
  if (whole) {
    SDL_FillRect(target, nullptr, 0);  // black around the frame
    changed = std::span<const RowSpan>(&all, 1);
  }
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* origin = static_cast<Uint8*>(target->pixels) + std::ptrdiff_t(Area_.Top) * target->pitch +
                 std::ptrdiff_t(Area_.Left) * 4;
  std::vector<SDL_Rect> bands;
  for (const RowSpan& rows : changed) {
    const TRect reached = Scaler_.Reached(rows);
    if (reached.Left >= reached.Right || reached.Top >= reached.Bottom) continue;
    Scaler_.Write(frame, reached, origin, target->pitch);
    const int left = Area_.Left + reached.Left, right = Area_.Left + reached.Right;
    const int top = Area_.Top + reached.Top, bottom = Area_.Top + reached.Bottom;
    // Bands a few rows apart (or sharing a row: a frame row reaches two or
    // three rows of output) go as one, as in the plain window.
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
  RowsSent_ += RowsReached(changed, frame.Height());

  if (whole)
    SDL_UpdateWindowSurface(window);
  else if (!bands.empty())
    SDL_UpdateWindowSurfaceRects(window, bands.data(), int(bands.size()));
  return true;
}
