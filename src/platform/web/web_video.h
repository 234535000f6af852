#pragma once
// The game's canvas in the page: a 640x480 <canvas id="game"> that the frame
// surface is drawn into at each flip, only the rows that changed, each time
// telling the page's Module.onCanvasRows(top, rows), which shows it as large
// as fits.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video_device.h"

class WebVideo : public VideoDevice {
 public:
  bool OpenWindow(int width, int height, std::string& error) override;
  bool InitDisplay(std::string& error) override;
  void FinalizeDisplay() override { DisplayUp_ = false; }
  void CloseWindow() override { FinalizeDisplay(); }
  bool DisplayUsable() override { return DisplayUp_; }
  void Present(const Surface& frame, std::span<const RowSpan> changed) override;
  // The page's title.
  void SetCaption(const std::string& text) override;
  // Nothing: the page has the game's icon as its own.
  void SetIcon(const Picture& icon) override;
  // On the browser's console and in a line over the game.
  void ShowError(const std::string& title, const std::string& text) override;

 private:
  int Width_ = 0, Height_ = 0;
  bool DisplayUp_ = false;
  bool Full_ = true;
  std::vector<std::uint32_t> Rgba_;  // rows on their way to the canvas, as its RGBA bytes
};
