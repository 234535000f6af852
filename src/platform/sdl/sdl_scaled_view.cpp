#include "platform/sdl/sdl_scaled_view.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/display_mode.h"
#include "platform/sdl/sdl_pixels.h"
#include "platform/sdl/sdl_x11.h"

namespace {

// Whether the renderer draws with the processor: SDL's software renderer,
// or OpenGL on a software rasteriser (Mesa's llvmpipe, say), which costs
// several times what SDL's own software renderer does.
bool RendersInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return false;
  std::string lower(reinterpret_cast<const char*>(name));
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return SDL_CreateRenderer(window, -1, 0);
  // No vertical blank waits: the game paces itself, and a present that blocks
  // would hold up the tick.
  if (MayRenderOnGpu(window)) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      if (!RendersInSoftware(renderer)) return renderer;
      SDL_DestroyRenderer(renderer);
    }
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Rect ToSdl(const TRect& r) { return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top}; }

}  // namespace

bool SdlScaledView::Open(SDL_Window* window, int width, int height, std::string& error) {
  Close();
  Renderer_ = MakeRenderer(window);
  if (!Renderer_) {
    error = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(Renderer_, &info);
  Software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The window's own layout, so that SDL's software renderer copies rows
  // without converting them.
  Format_ = SDL_GetWindowPixelFormat(window);
  if (!IsFrameFormat(Format_) || SDL_ISPIXELFORMAT_INDEXED(Format_)) Format_ = SDL_PIXELFORMAT_XRGB8888;
  Texture_ = SDL_CreateTexture(Renderer_, Format_, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!Texture_) {
    error = std::string("no texture for the frame: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetTextureScaleMode(Texture_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(Texture_, SDL_BLENDMODE_NONE);  // the frame's fourth byte is no alpha
  Area_ = {};
  return true;
}

void SdlScaledView::Close() {
  if (Texture_) SDL_DestroyTexture(Texture_);
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  Texture_ = nullptr;
  Renderer_ = nullptr;
}

std::string SdlScaledView::RendererName() const {
  SDL_RendererInfo info{};
  if (!Renderer_ || SDL_GetRendererInfo(Renderer_, &info) != 0) return {};
  return info.name;
}

void SdlScaledView::Present(const Surface& frame, std::span<const RowSpan> changed, bool whole) {
  if (!Renderer_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(Renderer_, &w, &h);
  const TRect area = FrameArea(w, h);
  if (area != Area_) whole = true;
  if (!whole && changed.empty()) return;

  const int fw = frame.Width(), fh = frame.Height();
  // Whole rows go up, so boxes that share rows go as one band.
  std::vector<RowSpan> bands;
  for (const RowSpan& rows : whole ? std::span<const RowSpan>(&AllRows, 1) : changed) {
    const int top = std::max(rows.Top, 0), bottom = std::min(rows.Bottom, fh);
    if (top >= bottom) continue;
    if (!bands.empty() && top <= bands.back().Bottom)
      bands.back().Bottom = std::max(bands.back().Bottom, bottom);
    else
      bands.push_back({top, bottom});
  }
  for (const RowSpan& rows : bands) {
    const int top = rows.Top, bottom = rows.Bottom;
    const SDL_Rect band{0, top, fw, bottom - top};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(Texture_, &band, &pixels, &pitch) != 0) continue;
    WriteFrameRows(frame, top, bottom, 0, fw, pixels, pitch, Format_);
    SDL_UnlockTexture(Texture_);
    RowsSent_ += bottom - top;
  }

  const int ah = area.Bottom - area.Top;
  if (whole || !Software_) {
    SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255);
    SDL_RenderClear(Renderer_);
    const SDL_Rect dst = ToSdl(area);
    SDL_RenderCopy(Renderer_, Texture_, nullptr, &dst);
  } else {
    for (const RowSpan& rows : bands) {
      const int top = rows.Top, bottom = rows.Bottom;
      const SDL_Rect src{0, top, fw, bottom - top};
      const int y0 = area.Top + top * ah / fh, y1 = area.Top + bottom * ah / fh;
      const SDL_Rect dst{area.Left, y0, area.Right - area.Left, y1 - y0};
      SDL_RenderCopy(Renderer_, Texture_, &src, &dst);
    }
  }
  SDL_RenderPresent(Renderer_);
  Area_ = area;
}
