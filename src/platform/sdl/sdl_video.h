#pragma once
// The game's window on SDL. Plain (scale 1, in a window of a fixed size) it
// has a 640x480 client area whose framebuffer the changed rows of the frame
// are written into at each flip. Enlarged, resizable or on the whole screen,
// the frame is scaled to fit the window's framebuffer in the same way
// (SdlFitView), or, in integer mode, enlarged by a whole factor through
// SDL's renderer (SdlScaledView).
#include <string>

#include "platform/display_mode.h"
#include "platform/sdl/sdl_fit_view.h"
#include "platform/sdl/sdl_scaled_view.h"
#include "platform/video_device.h"

struct SDL_Point;
struct SDL_Window;

class SdlVideo : public VideoDevice {
 public:
  explicit SdlVideo(std::string caption, DisplayMode mode = {}) : Caption_(std::move(caption)), Mode_(mode) {}
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // The window is width x height times the mode's scale (at most what fits
  // the screen), or the whole screen.
  bool OpenWindow(int width, int height, std::string& error) override;
  bool InitDisplay(std::string& error) override;
  void FinalizeDisplay() override;
  void CloseWindow() override;
  bool DisplayUsable() override;
  void Present(const Surface& frame, std::span<const RowSpan> changed) override;
  void SetCaption(const std::string& text) override;
  void SetIcon(const Picture& icon) override;
  void ShowError(const std::string& title, const std::string& text) override;

  // Shows frames in `mode` from now on: the window's size, the whole screen
  // or not, the mouse pointer (hidden on the whole screen) and the way
  // frames are presented change together, and the last frame shows again at
  // once. Before the window opens, only notes the mode. An enlarged mode
  // that cannot be presented falls back to the plain one, with a line on
  // stderr.
  void SetMode(DisplayMode mode);
  DisplayMode Mode() const { return Mode_; }

  SDL_Window* Window() const { return Window_; }
  // The window's contents were lost (exposed, resized, a device reset): the
  // next flip sends the whole frame again.
  void Invalidate() { Full_ = true; }
  // Shows the last frame presented again, whole, at once: the window was
  // exposed or resized, and while the game is paused no flip would come.
  void Repaint();
  // Rows sent to the window so far (for measurements).
  long long RowsSent() const { return RowsSent_ + View_.RowsSent() + Fit_.RowsSent(); }

 private:
  void PresentDirect(const Surface& frame, std::span<const RowSpan> changed);
  // Whether the mode needs the scaled view: integer mode, or a window
  // framebuffer SdlFitView cannot write.
  bool NeedsView() const;
  // Opens the scaled view when the mode needs one; false when it cannot.
  bool OpenViewIfNeeded();
  // Gives the window the mode's size and place, full screen or not.
  void PlaceWindow();
  // The window's size in the mode's scale, as far as it fits the display.
  SDL_Point WindowedSize(int display) const;

  std::string Caption_;
  DisplayMode Mode_;
  Picture Icon_;
  SDL_Window* Window_ = nullptr;
  int FrameWidth_ = kFrameWidth, FrameHeight_ = kFrameHeight;
  SdlScaledView View_;
  SdlFitView Fit_;
  bool DisplayUp_ = false;
  bool Full_ = true;
  const void* LastSurface_ = nullptr;
  // The frame last presented, until the display is finalised: the form's
  // frame surface, which keeps its pixels from one flip to the next.
  const Surface* LastFrame_ = nullptr;
  long long RowsSent_ = 0;
};
