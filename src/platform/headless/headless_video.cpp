#include "platform/headless/headless_video.h"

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

void HeadlessVideo::Present(const Surface& frame) {
  ++Presents;
  if (KeepFrames) LastFrame.CopyFrom(frame);
}

void HeadlessVideo::ShowError(const std::string&, const std::string& text) { Errors.push_back(text); }
