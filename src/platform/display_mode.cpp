#include "platform/display_mode.h"

#include <algorithm>
#include <charconv>

namespace {

TRect Centred(int width, int height, int w, int h) {
  const int left = (width - w) / 2, top = (height - h) / 2;
  return {left, top, left + w, top + h};
}

}  // namespace

TRect FitArea(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The full height where its 4:3 width fits, so that an output of a size
  // this gives (rounded down) gives the same area again.
  if (const int w = height * kFrameWidth / kFrameHeight; w <= width) return Centred(width, height, w, height);
  return Centred(width, height, width, width * kFrameHeight / kFrameWidth);
}

TRect FrameArea(int width, int height) {
  if (const int k = std::min(width / kFrameWidth, height / kFrameHeight); k >= 1)
    return Centred(width, height, kFrameWidth * k, kFrameHeight * k);
  return FitArea(width, height);
}

TRect FrameArea(int width, int height, ScaleMode mode) {
  return mode == ScaleMode::Fit ? FitArea(width, height) : FrameArea(width, height);
}

int Prescale(int frame, int shown) { return frame > 0 ? std::max((shown + frame - 1) / frame, 1) : 1; }

int ScaleThatFits(int scale, int width, int height) {
  const int fits = std::min(width / kFrameWidth, height / kFrameHeight);
  return std::clamp(std::min(scale, fits), 1, kMaxScale);
}

std::optional<int> ParseScale(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end) return std::nullopt;
  if (value < 1 || value > kMaxScale) return std::nullopt;
  return value;
}

std::optional<ScaleMode> ParseScaleMode(std::string_view text) {
  if (text == "fit") return ScaleMode::Fit;
  if (text == "integer") return ScaleMode::Integer;
  return std::nullopt;
}

std::string_view ScaleModeName(ScaleMode mode) { return mode == ScaleMode::Fit ? "fit" : "integer"; }
