#pragma once
// The frame enlarged, through SDL's renderer: for a window larger than the
// frame and for the whole screen. The frame lives in a streaming texture
// that gets only the rows that changed; the renderer draws it enlarged by a
// whole factor with sharp (nearest-neighbour) pixels, centred on black.
#include <cstdint>
#include <span>
#include <string>

#include "platform/rect.h"
#include "platform/row_span.h"
#include "platform/surface.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

class SdlScaledView {
 public:
  SdlScaledView() = default;
  ~SdlScaledView() { Close(); }
  SdlScaledView(const SdlScaledView&) = delete;
  SdlScaledView& operator=(const SdlScaledView&) = delete;

  // Makes the renderer and a texture for frames of width x height on the
  // window: accelerated where the machine has a graphics card for it, SDL's
  // software renderer where it does not (OpenGL running in software counts
  // as none). SDL_RENDER_DRIVER, when set, chooses instead. False, with the
  // reason, when no renderer can be made.
  bool Open(SDL_Window* window, int width, int height, std::string& error);
  void Close();
  bool IsOpen() const { return Renderer_ != nullptr; }

  // Uploads the changed rows (every row with `whole`) and shows the frame.
  // Nothing is drawn when nothing changed and the output keeps its size.
  void Present(const Surface& frame, std::span<const RowSpan> changed, bool whole);

  // The renderer SDL made ("software", "opengl", ...).
  std::string RendererName() const;
  // Rows uploaded so far (for measurements).
  long long RowsSent() const { return RowsSent_; }

 private:
  SDL_Renderer* Renderer_ = nullptr;
  SDL_Texture* Texture_ = nullptr;
  std::uint32_t Format_ = 0;
  // SDL's software renderer draws into the window's framebuffer, which keeps
  // what was drawn; only the changed rows are drawn again there. Others
  // draw everything for each present.
  bool Software_ = false;
  TRect Area_{};  // where the frame was drawn last
  long long RowsSent_ = 0;
};
