#pragma once
// The display: the 640x480 frame surface every tick composes, its text
// canvas, the can-draw test and the flip to the window.
#include <array>
#include <functional>

#include "platform/color.h"
#include "platform/composed_frame.h"
#include "platform/font_cache.h"
#include "platform/surface.h"
#include "platform/text_canvas.h"
#include "platform/video_device.h"

class TDXDraw {
 public:
  static constexpr int SurfaceWidth = 640;
  static constexpr int SurfaceHeight = 480;

  TDXDraw(VideoDevice& video, FontCache& fonts);

  // The display's events.
  std::function<void()> OnInitializing;
  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;

  std::array<TColor, 256> ColorTable{};
  std::array<TColor, 256> DefColorTable{};
  // Applies ColorTable to the palette; on a true-colour display it changes
  // nothing that is seen.
  void UpdatePalette() {}

  // Raises OnInitializing, creates the display's surfaces, raises
  // OnInitialize. Raises PlatformError when the display cannot start.
  void Initialize();
  // Raises OnFinalize when the display was initialised.
  void Finalize();
  bool Initialized() const { return Initialized_; }

  // True when initialised and the surfaces are usable.
  bool CanDraw();
  // Composes the frame surface and presents it in the window, with the rows
  // that changed since the last flip.
  void Flip();

  ComposedFrame FrameSurface{SurfaceWidth, SurfaceHeight};
  TextCanvas& Canvas() { return Canvas_; }

  int FlipCount() const { return FlipCount_; }

 private:
  VideoDevice& Video_;
  TextCanvas Canvas_;
  bool Initialized_ = false;
  bool Initializing_ = false;
  int FlipCount_ = 0;
};
