#pragma once
// The frame at any size in the window's own framebuffer, centred on black:
// as large as fits with its 4:3 shape, brought there by SharpScaler. Like
// the plain window, it writes only what the changed rows reach and sends
// only those bands to the window; no renderer, so a machine without a
// graphics card pays for the enlargement once, not for a renderer's copies.
#include <cstdint>
#include <span>

#include "platform/rect.h"
#include "platform/row_span.h"
#include "platform/sharp_scaler.h"
#include "platform/surface.h"

struct SDL_Window;

class SdlFitView {
 public:
  // Whether frames can go into a window framebuffer of this SDL pixel format.
  static bool Supports(std::uint32_t format);

  // Shows the changed rows (every row with `whole`, or when the window's
  // size changed). False when the window has no framebuffer to write.
  bool Present(SDL_Window* window, const Surface& frame, std::span<const RowSpan> changed, bool whole);

  // Where the frame was shown last, in the window.
  TRect Area() const { return Area_; }
  // Frame rows sent so far (for measurements).
  long long RowsSent() const { return RowsSent_; }

 private:
  SharpScaler Scaler_;
  const void* Target_ = nullptr;  // the framebuffer the scaler is set up for
  int TargetWidth_ = 0, TargetHeight_ = 0;
  TRect Area_{};
  long long RowsSent_ = 0;
};
