#include "platform/headless/headless_audio.h"

#include <algorithm>

bool HeadlessAudio::Open(int, FillFunction fill, std::string& error) {
  if (Fail) {
    error = "No audio device (headless failure).";
    return false;
  }
  Fill_ = std::move(fill);
  Open_ = true;
  return true;
}

void HeadlessAudio::Mix(std::int16_t* dst, const std::int16_t* src, int count) {
  for (int i = 0; i < count; ++i)
    dst[i] = std::int16_t(std::clamp(int(dst[i]) + int(src[i]), -32768, 32767));
}

std::vector<std::int16_t> HeadlessAudio::Pull(int count) {
  std::vector<std::int16_t> out(std::size_t(std::max(count, 0)), 0);
  if (Fill_ && count > 0) Fill_(out.data(), count);
  return out;
}
