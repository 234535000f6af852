#pragma once
// How the 640x480 frame is shown: in a window enlarged a whole number of
// times, in a window the player may resize, or on the whole screen; and how
// it is enlarged where the output is larger than the frame. The plain window
// (scale 1, fixed size, windowed) is the game as it always was.
#include <optional>
#include <string_view>

#include "platform/rect.h"

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;
inline constexpr int kMaxScale = 8;

// How the frame fills a larger output.
enum class ScaleMode {
  // As large as fits, 4:3: enlarged by a whole factor with square pixels,
  // then brought to the final size with a smooth filter.
  Fit,
  // By the largest whole factor that fits: every pixel a square of the same size.
  Integer,
};

struct DisplayMode {
  int Scale = 1;            // the window's enlargement, 1..kMaxScale
  bool Fullscreen = false;  // the whole screen instead of the window
  ScaleMode Scaling = ScaleMode::Fit;
  bool Resizable = false;  // the player may resize the window

  bool Plain() const { return Scale == 1 && !Fullscreen && !Resizable; }
  bool operator==(const DisplayMode&) const = default;
};

// Where the frame goes in an output of width x height: enlarged by the
// largest whole factor that fits, centred. An output smaller than the frame
// gets the largest 4:3 area that fits, centred.
TRect FrameArea(int width, int height);

// Where the frame goes in an output of width x height when it fits: the
// largest 4:3 area, centred.
TRect FitArea(int width, int height);

// Where the frame goes in that mode.
TRect FrameArea(int width, int height, ScaleMode mode);

// The whole factor a frame of `frame` pixels is first enlarged by to be
// shown over `shown` pixels: the smallest at least as large, so that the
// smooth step only ever shrinks, and each pixel shown blends at most two
// neighbours, at an edge. 1 when shown is at most the frame.
int Prescale(int frame, int shown);

// The largest whole factor, at most `scale`, whose window fits in width x
// height (at least 1).
int ScaleThatFits(int scale, int width, int height);

// A scale written as plain digits, 1..kMaxScale; none for anything else.
std::optional<int> ParseScale(std::string_view text);

// "fit" or "integer"; none for anything else.
std::optional<ScaleMode> ParseScaleMode(std::string_view text);
std::string_view ScaleModeName(ScaleMode mode);
