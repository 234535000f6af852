#pragma once
// How the 640x480 frame is shown: in a window enlarged a whole number of
// times, or on the whole screen. The plain window (scale 1, windowed) is the
// game as it always was.
#include <optional>
#include <string_view>

#include "platform/rect.h"

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;
inline constexpr int kMaxScale = 8;

struct DisplayMode {
  int Scale = 1;            // the window's enlargement, 1..kMaxScale
  bool Fullscreen = false;  // the whole screen instead of the window

  bool Plain() const { return Scale == 1 && !Fullscreen; }
  bool operator==(const DisplayMode&) const = default;
};

// Where the frame goes in an output of width x height: enlarged by the
// largest whole factor that fits, centred. An output smaller than the frame
// gets the largest 4:3 area that fits, centred.
TRect FrameArea(int width, int height);

// The largest whole factor, at most `scale`, whose window fits in width x
// height (at least 1).
int ScaleThatFits(int scale, int width, int height);

// A scale written as plain digits, 1..kMaxScale; none for anything else.
std::optional<int> ParseScale(std::string_view text);
