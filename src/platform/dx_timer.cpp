#include "platform/dx_timer.h"

#include <cmath>

void TDXTimer::Restart(std::uint32_t nowMs) {
  LastCallMs_ = nowMs;
  if (!Measuring_) {
    Measuring_ = true;
    MeasureStartMs_ = nowMs;
  }
}

void TDXTimer::MarkCalled(std::uint32_t nowMs) {
  LastCallMs_ = nowMs;
  if (!Measuring_) {
    Measuring_ = true;
    MeasureStartMs_ = nowMs;
  }
  ++Calls_;
  const std::uint32_t elapsed = nowMs - MeasureStartMs_;
  if (elapsed >= 1000) {
    FrameRate_ = int(std::nearbyint(double(Calls_) * 1000.0 / double(elapsed)));
    Calls_ = 0;
    MeasureStartMs_ = nowMs;
  }
}
