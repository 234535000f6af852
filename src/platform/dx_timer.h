#pragma once
// The frame timer: when the tick is due, and the frame-rate measure the FPS
// overlay shows. The run loop owns the clock and calls in; tests pass times.
#include <cstdint>

#include "base/tick.h"

class TDXTimer {
 public:
  int Interval = TimerIntervalMs;  // ms between calls, at least
  bool ActiveOnly = true;
  bool Enabled = true;

  // Whether a call is due at nowMs: at least Interval ms since the previous
  // call (or since the timer was restarted on activation).
  bool Due(std::uint32_t nowMs) const { return std::uint32_t(nowMs - LastCallMs_) >= std::uint32_t(Interval); }
  // Records a call at nowMs; the next is due Interval ms later. A late call
  // is not made up by extra calls.
  void MarkCalled(std::uint32_t nowMs);
  // Counts the next interval afresh from nowMs (activation).
  void Restart(std::uint32_t nowMs);
  // As Restart, but the first call is due at once: at start-up the first
  // frame need not wait an interval.
  void RestartDueNow(std::uint32_t nowMs) {
    Restart(nowMs);
    LastCallMs_ = nowMs - std::uint32_t(Interval);
  }
  std::uint32_t NextDueMs() const { return LastCallMs_ + std::uint32_t(Interval); }

  // The frame rate: calls counted since the last measure, this one included,
  // times 1000 over the elapsed ms, rounded; measured at the first call at
  // least 1000 ms after the previous measure. 0 before the first.
  int FrameRate() const { return FrameRate_; }

 private:
  std::uint32_t LastCallMs_ = 0;
  std::uint32_t MeasureStartMs_ = 0;
  bool Measuring_ = false;
  int Calls_ = 0;
  int FrameRate_ = 0;
};
