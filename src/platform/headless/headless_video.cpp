#include "platform/headless/headless_video.h"

#include <algorithm>
#include <cstring>

bool HeadlessVideo::OpenWindow(int, int, std::string&) {
  WindowOpen = true;
  return true;
}

bool HeadlessVideo::InitDisplay(std::string& error) {
  if (FailDisplay) {
    error = "The display could not be initialised (headless failure).";
    return false;
  }
  DisplayUp = true;
  return true;
}

void HeadlessVideo::Present(const Surface& frame, std::span<const RowSpan> changed) {
  ++Presents;
  LastChangedRows = RowsReached(changed, frame.Height());
  if (!KeepFrames) {
    Kept_ = false;
    return;
  }
  if (!Kept_ || LastFrame.Width() != frame.Width() || LastFrame.Height() != frame.Height()) {
    LastFrame.CopyFrom(frame);  // the first kept frame is whole, like a newly shown window
    Kept_ = true;
    return;
  }
  // Only the columns reported: the tests that keep frames prove the report.
  for (const RowSpan& rows : changed) {
    const int left = std::max(rows.Left, 0), right = std::min(rows.Right, frame.Width());
    for (int y = rows.Top; y < rows.Bottom && left < right; ++y)
      std::memcpy(LastFrame.Row(y) + left, frame.Row(y) + left, std::size_t(right - left) * sizeof(TColor));
  }
}

void HeadlessVideo::ShowError(const std::string&, const std::string& text) { Errors.push_back(text); }
