#include "platform/display_mode.h"

#include <algorithm>
#include <charconv>

TRect FrameArea(int width, int height) {
  int w = 0, h = 0;
  if (const int k = std::min(width / kFrameWidth, height / kFrameHeight); k >= 1) {
    w = kFrameWidth * k;
    h = kFrameHeight * k;
  } else if (width * kFrameHeight <= height * kFrameWidth) {  // narrower than 4:3
    w = std::max(width, 0);
    h = w * kFrameHeight / kFrameWidth;
  } else {
    h = std::max(height, 0);
    w = h * kFrameWidth / kFrameHeight;
  }
  const int left = (width - w) / 2, top = (height - h) / 2;
  return {left, top, left + w, top + h};
}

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
