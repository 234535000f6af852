#pragma once
// A display without a window: counts presents, keeps the caption and the last
// error shown, and can be told to fail or to lose its surfaces. Kept frames
// are built the way a window's would be, from the changed rows alone.
#include <string>
#include <vector>

#include "platform/video_device.h"

class HeadlessVideo : public VideoDevice {
 public:
  bool OpenWindow(int width, int height, std::string& error) override;
  bool InitDisplay(std::string& error) override;
  void FinalizeDisplay() override { DisplayUp = false; }
  void CloseWindow() override { WindowOpen = false; }
  bool DisplayUsable() override { return DisplayUp && !SurfacesLost; }
  void Present(const Surface& frame, std::span<const RowSpan> changed) override;
  void SetCaption(const std::string& text) override { Caption = text; }
  void SetIcon(const Picture& icon) override { IconWidth = icon.Width; }
  void ShowError(const std::string& title, const std::string& text) override;

  bool FailDisplay = false;   // InitDisplay fails
  bool SurfacesLost = false;  // the can-draw test fails while set
  bool KeepFrames = false;    // keep what a window would show in LastFrame

  bool WindowOpen = false;
  bool DisplayUp = false;
  int Presents = 0;
  int LastChangedRows = 0;  // rows the last present changed
  int IconWidth = 0;
  std::string Caption;
  std::vector<std::string> Errors;
  Surface LastFrame{640, 480};

 private:
  bool Kept_ = false;  // LastFrame holds the frame before this present
};
