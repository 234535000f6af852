#pragma once
// The window and what shows the frame in it. The SDL form drives a real
// window; the headless form keeps the last presented frame for tests.
#include <span>
#include <string>

#include "platform/picture.h"
#include "platform/row_span.h"
#include "platform/surface.h"

class VideoDevice {
 public:
  virtual ~VideoDevice() = default;

  // Creates the window with a fixed client area of width x height. Fails when
  // there is no display to put a window on.
  virtual bool OpenWindow(int width, int height, std::string& error) = 0;
  // Creates what presents frames in the window; false with a reason when it
  // cannot. Called once the window exists.
  virtual bool InitDisplay(std::string& error) = 0;
  virtual void FinalizeDisplay() = 0;
  virtual void CloseWindow() = 0;
  // True while frames can be presented (the display is up and not lost).
  virtual bool DisplayUsable() = 0;
  // Shows the frame in the window. `changed` lists, in order of their top
  // rows, boxes of the only pixels that differ from the frame presented
  // before (none when nothing changed; two boxes may share rows, see
  // ComposedFrame::TakeChangedRows);
  // a device sends just those, unless it lost what the window showed
  // (exposed, a new surface), when it sends the whole frame. Never used to
  // pace the game.
  virtual void Present(const Surface& frame, std::span<const RowSpan> changed) = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetIcon(const Picture& icon) = 0;
  // A message box over the window (and the same text on stderr).
  virtual void ShowError(const std::string& title, const std::string& text) = 0;
};
