#pragma once
// The game's window on SDL: a fixed 640x480 client area whose framebuffer
// the changed rows of the frame are written into at each flip.
#include <string>

#include "platform/video_device.h"

struct SDL_Window;

class SdlVideo : public VideoDevice {
 public:
  explicit SdlVideo(std::string caption) : Caption_(std::move(caption)) {}
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  bool OpenWindow(int width, int height, std::string& error) override;
  bool InitDisplay(std::string& error) override;
  void FinalizeDisplay() override;
  void CloseWindow() override;
  bool DisplayUsable() override;
  void Present(const Surface& frame, std::span<const RowSpan> changed) override;
  void SetCaption(const std::string& text) override;
  void SetIcon(const Picture& icon) override;
  void ShowError(const std::string& title, const std::string& text) override;

  SDL_Window* Window() const { return Window_; }
  // The window's contents were lost (exposed, resized, a device reset): the
  // next flip sends the whole frame again.
  void Invalidate() { Full_ = true; }
  // Rows sent to the window so far (for measurements).
  long long RowsSent() const { return RowsSent_; }

 private:
  std::string Caption_;
  Picture Icon_;
  SDL_Window* Window_ = nullptr;
  bool DisplayUp_ = false;
  bool Full_ = true;
  const void* LastSurface_ = nullptr;
  long long RowsSent_ = 0;
};
